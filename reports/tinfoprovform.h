#pragma once

#include "reports/queryreportform.h"

// The report generator's report of providers or customers (procedure pprov).
class TInfoProvForm : public QueryReportForm
{
public:
    using QueryReportForm::QueryReportForm;
};

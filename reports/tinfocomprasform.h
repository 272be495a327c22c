#pragma once

#include "reports/queryreportform.h"

// The report generator's report of purchase or sale vouchers (procedure pcompras).
class TInfoComprasForm : public QueryReportForm
{
public:
    using QueryReportForm::QueryReportForm;
};

#include "db/firebird.h"

#include "db/dberror.h"

namespace db::fb {

using namespace Firebird;

IMaster *master()
{
    static IMaster *const m = fb_get_master_interface();
    return m;
}

IUtil *util()
{
    static IUtil *const u = master()->getUtilInterface();
    return u;
}

void rethrow(const FbException &e)
{
    char buffer[2048];
    util()->formatStatus(buffer, sizeof buffer, e.getStatus());
    const intptr_t *errors = e.getStatus()->getErrors();
    const long gdsCode = (errors && errors[0] == isc_arg_gds) ? long(errors[1]) : 0;
    const int sqlCode = errors ? int(isc_sqlcode(errors)) : 0;
    throw Error(QString::fromUtf8(buffer).trimmed(), sqlCode, gdsCode);
}

Attachment::~Attachment()
{
    if (!handle)
        return;
    CheckStatusWrapper status(master()->getStatus());
    handle->detach(&status);
    if (status.getState() & IStatus::STATE_ERRORS)
        handle->release();
    status.dispose();
}

TransactionState::~TransactionState()
{
    if (!handle)
        return;
    CheckStatusWrapper status(master()->getStatus());
    handle->rollback(&status);
    if (status.getState() & IStatus::STATE_ERRORS)
        handle->release();
    status.dispose();
}

} // namespace db::fb

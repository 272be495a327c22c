#include "db/validation.h"

#include "db/company.h"
#include "db/dberror.h"
#include "db/firebird.h"

#include <QRegularExpression>
#include <vector>

namespace db {

using namespace Firebird;

namespace {

// The service manager that reaches the database, and the database's name as that engine knows it.
struct ServiceTarget
{
    QByteArray manager;
    QByteArray database;
};

ServiceTarget serviceTarget(const QString &database)
{
    static const QRegularExpression server(QStringLiteral("^\\s*([^/:]+(?:/\\d+)?):(.*)$"));
    const QRegularExpressionMatch m = server.match(database);
    if (IsServerPath(database) && m.hasMatch())
        return {(m.captured(1) + QStringLiteral(":service_mgr")).toUtf8(), m.captured(2).toUtf8()};
    return {QByteArrayLiteral("service_mgr"), database.toUtf8()};
}

struct ServiceReleaser
{
    IService *service;
    ~ServiceReleaser()
    {
        if (!service)
            return;
        CheckStatusWrapper status(fb::master()->getStatus());
        service->detach(&status);
        if (status.getState() & IStatus::STATE_ERRORS)
            service->release();
        status.dispose();
    }
};

// The next piece of the service's output; empty once it has all been read.
QString readOutput(IService *service)
{
    const unsigned char items[] = {isc_info_svc_to_eof};
    std::vector<unsigned char> buffer(32768);
    fb::Status status;
    service->query(&status, 0, nullptr, sizeof items, items, unsigned(buffer.size()), buffer.data());
    const unsigned char *p = buffer.data();
    if (p[0] != isc_info_svc_to_eof)
        return {};
    const int length = p[1] | p[2] << 8;
    if (length <= 0 || length > int(buffer.size()) - 3)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(p + 3), length);
}

void readReport(const ConnectionParams &params, ValidationReport &report)
{
    const ServiceTarget target = serviceTarget(params.database);
    fb::Status status;
    IXpbBuilder *attach = fb::util()->getXpbBuilder(&status, IXpbBuilder::SPB_ATTACH, nullptr, 0);
    struct Disposer
    {
        IXpbBuilder *b;
        ~Disposer() { b->dispose(); }
    } attachDisposer{attach};
    attach->insertString(&status, isc_spb_user_name, params.user.toUtf8().constData());
    if (!params.password.isEmpty())
        attach->insertString(&status, isc_spb_password, params.password.toUtf8().constData());
    IProvider *provider = fb::master()->getDispatcher();
    struct ProviderReleaser
    {
        IProvider *p;
        ~ProviderReleaser() { p->release(); }
    } providerReleaser{provider};
    ServiceReleaser service{provider->attachServiceManager(
        &status, target.manager.constData(), attach->getBufferLength(&status), attach->getBuffer(&status))};

    IXpbBuilder *start = fb::util()->getXpbBuilder(&status, IXpbBuilder::SPB_START, nullptr, 0);
    struct Disposer2
    {
        IXpbBuilder *b;
        ~Disposer2() { b->dispose(); }
    } startDisposer{start};
    start->insertTag(&status, isc_action_svc_validate);
    start->insertString(&status, isc_spb_dbname, target.database.constData());
    // A table another connection is writing is skipped after a second rather than waited for.
    start->insertInt(&status, isc_spb_val_lock_timeout, 1);
    service.service->start(&status, start->getBufferLength(&status), start->getBuffer(&status));

    // Lines look like "hh:mm:ss.cc Error: Data page 172 {sequence 2}, line 4 is bad" and
    // "hh:mm:ss.cc Relation 128 (ASIENTOS) : 1 ERRORS found".
    static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d+\\s*"));
    QString output;
    for (QString piece = readOutput(service.service); !piece.isEmpty(); piece = readOutput(service.service))
        output += piece;
    // A table whose lock could not be had within the timeout is counted as one error of its own.
    static const QRegularExpression relation(QStringLiteral("^Relation \\d+ \\((.*)\\)$"));
    QString table;
    bool lockFailed = false;
    for (QString line : output.split(u'\n')) {
        line = line.trimmed();
        line.remove(time);
        if (const QRegularExpressionMatch m = relation.match(line); m.hasMatch()) {
            table = m.captured(1);
            lockFailed = false;
        } else if (line.contains(QStringLiteral("lock failed"), Qt::CaseInsensitive)) {
            lockFailed = true;
            report.skipped << table;
        } else if (line.startsWith(QStringLiteral("Error:"))
                   || (line.contains(QStringLiteral("ERRORS found")) && !lockFailed)) {
            report.damaged = true;
            report.problems << line;
        }
    }
}

} // namespace

ValidationReport ValidateDatabase(const ConnectionParams &params)
{
    ValidationReport report;
    try {
        readReport(params, report);
    } catch (const FbException &e) {
        // A file too damaged to be walked stops the validation with the engine's error.
        if (!fb::isDamage(e.getStatus()->getErrors()))
            fb::rethrow(e, params.database);
        char buffer[2048];
        fb::util()->formatStatus(buffer, sizeof buffer, e.getStatus());
        report.damaged = true;
        report.problems << QString::fromUtf8(buffer).trimmed();
    }
    return report;
}

} // namespace db

#include "company/subsystems.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "demo/demofill.h"
#include "demo/demosteps.h"
#include "demo/taxfiles.h"
#include "demo/vouchers.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <exception>
#include <initializer_list>

namespace {

// In the order they run: later parts may rely on what earlier ones stored.
const std::initializer_list<demo::FillStep> Steps = {
    demo::AddTemplates,
    // Before anything else enters 2026: its opening entry is the year's first.
    demo::CloseYear2025,
    demo::AddVouchers,
    demo::AddTaxFileVouchers,
};

void Fill(const QString &path)
{
    db::ConnectionParams params;
    params.database = path;
    db::Transaction tr = db::OpenCompanyConnection(params);
    for (demo::FillStep step : Steps)
        step(tr);
    tr.commit();
}

} // namespace

// nubo_demofill SOURCE OUTPUT: the demo company built by SQL (SOURCE) completed through the core
// into OUTPUT; written to a temporary name first, so a failure leaves no half-filled demo.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ConnectSubsystems();
    if (argc != 3) {
        std::fprintf(stderr, "uso: nubo_demofill ORIGEN DESTINO\n");
        return 2;
    }
    const QString source = QFile::decodeName(argv[1]);
    const QString output = QFile::decodeName(argv[2]);
    const QString temporary = output + u".tmp"_qs;
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary)) {
        std::fprintf(stderr, "nubo_demofill: no se pudo copiar %s\n", argv[1]);
        return 1;
    }
    try {
        Fill(temporary);
    } catch (const db::Error &e) {
        std::fprintf(stderr, "nubo_demofill: %s\n", qPrintable(e.message()));
        QFile::remove(temporary);
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "nubo_demofill: %s\n", e.what());
        QFile::remove(temporary);
        return 1;
    }
    QFile::remove(output);
    if (!QFile::rename(temporary, output)) {
        std::fprintf(stderr, "nubo_demofill: no se pudo escribir %s\n", argv[2]);
        return 1;
    }
    return 0;
}

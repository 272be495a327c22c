#include "company/companyschema.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "vat/taxfiletable.h"

#include <QCoreApplication>
#include <cstdio>

// Another program on the same files, for the tests:
//   nubo_otherprocess hold <company>   opens the company, says "abierta" on its standard output
//                                      and keeps it open, inside a transaction, until its
//                                      standard input closes (another workstation's program);
//   nubo_otherprocess open <company> <work folder>
//                                      prints what opening the company says (run as another user);
//   nubo_otherprocess write-tax-files <folder> <lines>
//                                      writes the purchases and sales files with that many lines
//                                      each and prints what the export says (run on a small disk).
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 2 && args[0] == QLatin1String("hold")) {
            db::ConnectionParams params;
            params.database = args[1];
            const db::Connection connection = db::Connection::open(params);
            db::Transaction tr = connection.begin();
            std::puts("abierta");
            std::fflush(stdout);
            char line[256];
            while (std::fgets(line, sizeof line, stdin)) { }
            tr.commit();
            return 0;
        }
        if (args.size() == 3 && args[0] == QLatin1String("open")) {
            db::ConnectionParams params;
            params.database = args[1];
            SchemaCheckOptions options;
            options.workFolder = args[2];
            const std::optional<QString> refused = PrepareCompanySchema(params, options);
            std::fputs(refused ? refused->toUtf8().constData() : "", stdout);
            return 0;
        }
        if (args.size() == 3 && args[0] == QLatin1String("write-tax-files")) {
            TaxPanes panes;
            PurchasesSalesPanes &cyv = panes.purchasesSales;
            const QStringList lines(args[2].toInt(), QString(200, u'7'));
            cyv.sales = cyv.salesRates = cyv.purchases = cyv.purchaseRates = lines;
            const std::optional<QString> error = WriteTaxFiles(
                TaxFilesOf(TaxApplicationOf(TaxTab::PurchasesSales), args[1], panes));
            std::fputs(error ? error->toUtf8().constData() : "", stdout);
            return 0;
        }
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fputs("uso: nubo_otherprocess hold <empresa> | open <empresa> <carpeta de trabajo> | "
               "write-tax-files <carpeta> <líneas>\n",
               stderr);
    return 2;
}

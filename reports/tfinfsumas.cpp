#include "reports/tfinfsumas.h"

#include "app/cents.h"
#include "db/statement.h"
#include "reports/engine/statementsource.h"
#include "reports/reportframe.h"

using namespace Qt::StringLiterals;
using report::Band;

QString TFInfSumas::emptyMessage() const
{
    return u"No hay movimientos de las cuentas y niveles elegidos en el período."_s;
}

report::BandReport::Result TFInfSumas::generate(db::Transaction &tr, report::PageDocument &document,
                                                const report::BandReport::Control &control)
{
    db::Statement rows = QuerySumas(tr, m_query);
    const int cod = rows.column(u"COD"_s), cod2 = rows.column(u"COD2"_s), cuen = rows.column(u"CUEN"_s),
              mes = rows.column(u"MES"_s), an = rows.column(u"AN"_s);
    const int amounts[6] = {rows.column(u"DEB1"_s), rows.column(u"HAB1"_s), rows.column(u"SAL1"_s),
                            rows.column(u"DEB2"_s), rows.column(u"HAB2"_s), rows.column(u"SAL2"_s)};

    ApplyPageSettings(report, m_conf);
    report.printIfEmpty = false;
    qint64 accounts = 0, movements = 0;
    ReportFrame::Options options;
    options.addressSeparator = u" "_s;
    options.headerLine = PeriodLine(m_query.period);
    options.countLine = [&accounts, &movements] {
        return u"NUBO - Registros procesados : "_s + QString::number(accounts) + u" cuenta(s) y "_s
               + QString::number(movements) + u" movimientos"_s;
    };
    ReportFrame frame(report, m_conf, m_company, options);

    const int w = frame.width();
    const int monthWidth = w * 16 / 100, columnWidth = (w - monthWidth) / 6;
    auto column = [&](int i, int height) { return QRect(monthWidth + i * columnWidth, 0, columnWidth - 10, height); };
    const int encaLine = frame.lineHeight(ReportFont::Enca);
    const report::ItemStyle enca = frame.style(ReportFont::Enca);
    Band &header = frame.columnHeader(encaLine);
    header.addText(QRect(10, 0, monthWidth - 10, encaLine), u"Mes-Año"_s, enca);
    const QString titles[6] = {u"Debito-mes"_s, u"Crédito-mes"_s, u"Saldo-mes"_s,
                               u"Debito-acum"_s, u"Crédito-acum"_s, u"Saldo-acum"_s};
    for (int i = 0; i < 6; ++i)
        header.addText(column(i, encaLine), titles[i], enca, Qt::AlignRight | Qt::AlignVCenter);

    report::ReportGroup &account = report.addGroup([&rows, cod] { return rows.text(cod); });
    const int totalLine = frame.lineHeight(ReportFont::Total);
    account.header.height = totalLine;
    const report::ItemStyle total = frame.style(ReportFont::Total);
    account.header.addField(QRect(10, 0, monthWidth + columnWidth - 10, totalLine),
                            [&rows, cod2] { return rows.text(cod2); }, total);
    account.header.addField(QRect(monthWidth + columnWidth, 0, w - monthWidth - columnWidth, totalLine),
                            [&rows, cuen] { return rows.text(cuen); }, total);
    account.header.afterPrint = [&frame, &accounts] {
        ++accounts;
        frame.restartBody(true);
    };

    const int line = frame.lineHeight(ReportFont::Cuerpo);
    const report::ItemStyle body = frame.style(ReportFont::Cuerpo);
    report.detail.height = line;
    report.detail.addField(QRect(10, 0, monthWidth - 10, line),
                           [&rows, mes, an] { return QString::number(rows.integer(mes)) + u'-' + QString::number(rows.integer(an)); },
                           body);
    for (int i = 0; i < 6; ++i) {
        const bool isBalance = i == 2 || i == 5;
        const int c = amounts[i];
        report.detail.addField(column(i, line),
                               [&rows, c, isBalance] {
                                   return Cents(rows.cents(c)).format(isBalance ? u",0.00 D;,0.00 C;  "
                                                                                : u",0.00;(,0.00);  ");
                               },
                               body, Qt::AlignRight | Qt::AlignVCenter);
    }
    report.detail.beforePrint = [&movements] { ++movements; return true; };
    frame.decorateBody(report.detail);

    report::StatementSource source(rows);
    return report.generate(source, document, control);
}

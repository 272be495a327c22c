/*
 * Tests ReadPortalList on the forms a voucher list from the tax portal comes in. The current
 * layout is a semicolon-separated CSV with quoted fields and one net and VAT pair per rate. The
 * previous layout has a title line above a header holding a single net, either as CSV or as an
 * .xlsx sheet, and a ZIP may hold one list. Helpers build headers, quoted rows, ZIP archives
 * through libzip and sheet XML in a temporary folder. Each test checks the PortalRow fields read
 * back, or the exact refusal message; the fields include the side taken from the company's CUIT,
 * amounts in Cents per rate slot and conversion at the exchange rate.
 */
#include "base/windows1252.h"
#include "interchange/portallist.h"
#include "testsupport/filehelpers.h"
#include "testsupport/tablecase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

// The company's CUIT. A row with it as receiver reads as a purchase, and one with it as issuer as
// a sale. The first test passes it with dashes, and it still matches.
const QString Company = u"30715974823"_s;

// Thirty columns. Each rate's VAT column comes before its net, except at 0 %, which has a net
// alone.
const QString CurrentHeader =
    uR"("Fecha de Emisión";"Tipo de Comprobante";"Punto de Venta";"Número Desde";"Número Hasta";"Cód. Autorización";)"
    uR"("Tipo Doc. Emisor";"Nro. Doc. Emisor";"Denominación Emisor";"Tipo Doc. Receptor";"Nro. Doc. Receptor";"Tipo Cambio";)"
    uR"("Moneda";"Imp. Neto Gravado IVA 0%";"IVA 2,5%";"Imp. Neto Gravado IVA 2,5%";"IVA 5%";"Imp. Neto Gravado IVA 5%";)"
    uR"("IVA 10,5%";"Imp. Neto Gravado IVA 10,5%";"IVA 21%";"Imp. Neto Gravado IVA 21%";"IVA 27%";)"
    uR"("Imp. Neto Gravado IVA 27%";"Imp. Neto Gravado Total";"Imp. Neto No Gravado";"Imp. Op. Exentas";"Otros Tributos";)"
    uR"("IVA";"Imp. Total")"_s;

// One net column, no per-rate columns and no receiver columns.
const QString PreviousReceivedHeader =
    uR"("Fecha";"Tipo";"Punto de Venta";"Número Desde";"Número Hasta";"Cód. Autorización";"Tipo Doc. Emisor";)"
    uR"("Nro. Doc. Emisor";"Denominación Emisor";"Tipo Cambio";"Moneda";"Imp. Neto Gravado";"Imp. Neto No Gravado";)"
    uR"("Imp. Op. Exentas";"Otros Tributos";"IVA";"Imp. Total")"_s;

// Fields are wrapped as they are, so none may itself hold a double quote.
QString quoted(const QStringList &fields)
{
    QStringList out;
    for (const QString &f : fields)
        out << u'"' + f + u'"';
    return out.join(u';');
}

// A row of the current layout: the 21 % net and VAT, non-taxed, exempt, other taxes and total.
QString currentRow(const QString &type, const QString &issuer, const QString &receiver, const QString &net21,
                   const QString &vat21, const QString &total, const QString &currency = u"PES"_s,
                   const QString &rate = u"1,000000"_s, const QString &net105 = u"0,00"_s,
                   const QString &vat105 = u"0,00"_s, const QString &vat = QString())
{
    // The date is written year first, and the net total column stays 0,00. The overall VAT
    // defaults to vat21, so a caller setting a 10,5 % pair must also pass vat; a null vat takes
    // the default, an empty one does not.
    return quoted({u"2025-10-03"_s,
                   type,
                   u"2"_s,
                   u"154"_s,
                   u"154"_s,
                   u"75123456789012"_s,
                   u"80"_s,
                   issuer,
                   u"Proveedor Uno SRL"_s,
                   u"80"_s,
                   receiver,
                   rate,
                   currency,
                   u"0,00"_s,
                   u"0,00"_s,
                   u"0,00"_s,
                   u"0,00"_s,
                   u"0,00"_s,
                   vat105,
                   net105,
                   vat21,
                   net21,
                   u"0,00"_s,
                   u"0,00"_s,
                   u"0,00"_s,
                   u"0,00"_s,
                   u"0,00"_s,
                   u"0,00"_s,
                   vat.isNull() ? vat21 : vat,
                   total});
}

QString previousRow(const QString &type, const QString &net, const QString &vat, const QString &total,
                    const QString &currency = u"$"_s, const QString &rate = u"1"_s)
{
    // A fixed date in day/month/year order and a party name with accented letters, which tests the
    // file's encoding.
    return quoted({u"15/07/2025"_s, type, u"3"_s, u"88"_s, u"88"_s, u"71234567890123"_s, u"CUIT"_s, u"20123456786"_s,
                   u"Señora Núñez"_s, rate, currency, net, u"0,00"_s, u"0,00"_s, u"0,00"_s, vat, total});
}

class PortalList : public ::testing::Test
{
protected:
    // Every path lies inside the test's temporary folder, which is removed with the fixture.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(writeBytes(path, bytes));
        return path;
    }
    QString writeText(const QString &name, const QStringList &lines)
    {
        // Joined with CRLF and written as UTF-8 with no byte order mark.
        return write(name, lines.join(u"\r\n").toUtf8());
    }

    QString writeZip(const QString &name, const QList<std::pair<QByteArray, QByteArray>> &members)
    {
        const QString path = m_dir.filePath(name);
        int code = 0;
        // ZIP_TRUNCATE starts an empty archive even if the name was used before.
        zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        EXPECT_NE(archive, nullptr);
        for (const auto &[member, bytes] : members) {
            // With freep 0, libzip neither copies nor frees the bytes and reads them at zip_close.
            // The members must therefore outlive that call, which the caller's list does.
            zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
            EXPECT_GE(zip_file_add(archive, member.constData(), source, ZIP_FL_ENC_UTF_8), 0);
        }
        EXPECT_EQ(zip_close(archive), 0);
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(PortalList, CurrentLayoutReceivedWithBomReadsEveryField)
{
    const QString path = write(
        u"recibidos.csv"_s,
        "\xEF\xBB\xBF"
            + QStringList{CurrentHeader,
                          currentRow(u"1"_s, u"30500010912"_s, Company, u"1000,00"_s, u"210,00"_s, u"1762,50"_s,
                                     u"PES"_s, u"1,000000"_s, u"500,00"_s, u"52,50"_s, u"262,50"_s),
                          currentRow(u"11"_s, u"20123456786"_s, Company, u"0,00"_s, u"0,00"_s, u"500,00"_s)}
                  .join(u'\n')
                  .toUtf8());
    const PortalListResult r = ReadPortalList(path, u"30-71597482-3"_s);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 2);
    const PortalRow &a = r.rows.at(0);
    EXPECT_EQ(a.line, 2);
    EXPECT_EQ(a.side, PortalRow::Side::Purchases);
    EXPECT_EQ(a.date, QDate(2025, 10, 3));
    EXPECT_EQ(a.type, 1);
    EXPECT_EQ(a.pointOfSale, 2);
    EXPECT_EQ(a.numberFrom, 154);
    EXPECT_EQ(a.numberTo, 154);
    EXPECT_EQ(a.authorisation, u"75123456789012"_s);
    EXPECT_EQ(a.partyDocType, u"80"_s);
    EXPECT_EQ(a.partyDoc, u"30500010912"_s);
    EXPECT_EQ(a.partyName, u"Proveedor Uno SRL"_s);
    EXPECT_EQ(a.nets[3], Cents(50000));
    EXPECT_EQ(a.vats[3], Cents(5250));
    EXPECT_EQ(a.nets[4], Cents(100000));
    EXPECT_EQ(a.vats[4], Cents(21000));
    // netTotal is 150000 although the row's net total column holds 0,00: it is 100000 at 21 % plus
    // 50000 at 10,5 %, in slots 4 and 3.
    EXPECT_EQ(a.netTotal, Cents(150000));
    EXPECT_EQ(a.vat, Cents(26250));
    // The total checks out against the row's amounts: 1000,00 + 210,00 + 500,00 + 52,50 = 1762,50.
    EXPECT_EQ(a.total, Cents(176250));
    EXPECT_FALSE(a.severalRates);
    // A C voucher with its total alone.
    EXPECT_EQ(r.rows.at(1).type, 11);
    EXPECT_EQ(r.rows.at(1).total, Cents(50000));
}

TEST_F(PortalList, CurrentLayoutIssuedInZipByCompanyAsIssuer)
{
    const QByteArray csv = QStringList{CurrentHeader,
                                       currentRow(u"6"_s, Company, u"20123456786"_s, u"100,00"_s, u"21,00"_s,
                                                  u"121,00"_s)}
                               .join(u"\r\n")
                               .toUtf8();
    const PortalListResult r = ReadPortalList(writeZip(u"emitidos.zip"_s, {{"comprobantes.csv", csv}}), Company);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 1);
    // With Company as issuer the row is a sale, and the receiver becomes the party.
    EXPECT_EQ(r.rows.at(0).side, PortalRow::Side::Sales);
    EXPECT_EQ(r.rows.at(0).partyDoc, u"20123456786"_s);
    EXPECT_EQ(r.rows.at(0).total, Cents(12100));
}

TEST_F(PortalList, ColumnsAreFoundByNameWhateverTheirOrder)
{
    // The header read backwards with blanks around the names, and one column the portal may add.
    QStringList header = CurrentHeader.split(u';');
    // Reversing both lines keeps each value under its name. The extra column, and the blanks
    // inside the quotes around Imp. Total, must not disturb the reading.
    QStringList row = currentRow(u"1"_s, u"30500010912"_s, Company, u"100,00"_s, u"21,00"_s, u"121,00"_s).split(u';');
    std::reverse(header.begin(), header.end());
    std::reverse(row.begin(), row.end());
    header << u"\" Nueva Columna \""_s;
    row << u"\"x\""_s;
    for (QString &h : header)
        h.replace(u"\"Imp. Total\""_s, u"\"  Imp. Total \""_s);
    const PortalListResult r = ReadPortalList(writeText(u"l.csv"_s, {header.join(u';'), row.join(u';')}), Company);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.rows.at(0).total, Cents(12100));
    EXPECT_EQ(r.rows.at(0).vats[4], Cents(2100));
}

TEST_F(PortalList, PreviousLayoutFindsTheRateOfItsSingleNet)
{
    const QString path = write(
        u"recibidos.csv"_s,
        Windows1252::encode(QStringList{uR"("Mis Comprobantes Recibidos - CUIT 30715974823")"_s, PreviousReceivedHeader,
                                        previousRow(u"1 - Factura A"_s, u"1000,00"_s, u"105,00"_s, u"1105,00"_s),
                                        previousRow(u"3 - Nota de Crédito A"_s, u"333,33"_s, u"70,00"_s, u"403,33"_s),
                                        previousRow(u"1 - Factura A"_s, u"1000,00"_s, u"150,00"_s, u"1150,00"_s),
                                        previousRow(u"1 - Factura A"_s, u"200,00"_s, u"0,00"_s, u"200,00"_s)}
                                .join(u"\r\n")));
    // No company is given here, and the rows are still read as purchases.
    const PortalListResult r = ReadPortalList(path, QString());
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 4);
    EXPECT_EQ(r.rows.at(0).side, PortalRow::Side::Purchases);
    EXPECT_EQ(r.rows.at(0).line, 3);
    EXPECT_EQ(r.rows.at(0).date, QDate(2025, 7, 15));
    EXPECT_EQ(r.rows.at(0).partyName, u"Señora Núñez"_s); // Windows-1252
    EXPECT_EQ(r.rows.at(0).partyDocType, u"CUIT"_s);
    // VAT of 105,00 on 1000,00 is 10,5 %, so the single net goes to slot 3.
    EXPECT_EQ(r.rows.at(0).nets[3], Cents(100000));
    EXPECT_EQ(r.rows.at(0).vats[3], Cents(10500));
    // 21 % of 333,33 is 70,00 within a cent.
    EXPECT_EQ(r.rows.at(1).type, 3);
    EXPECT_EQ(r.rows.at(1).nets[4], Cents(33333));
    EXPECT_EQ(r.rows.at(1).vats[4], Cents(7000));
    // 15 % is no rate: several rates, the net left whole.
    EXPECT_TRUE(r.rows.at(2).severalRates);
    EXPECT_EQ(r.rows.at(2).netTotal, Cents(100000));
    EXPECT_EQ(r.rows.at(2).vat, Cents(15000));
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(r.rows.at(2).nets[i].isZero() && r.rows.at(2).vats[i].isZero());
    // With no VAT, the net goes to slot 0.
    EXPECT_EQ(r.rows.at(3).nets[0], Cents(20000));
}

TEST_F(PortalList, PreviousLayoutIssuedTakesTheReceiverAsParty)
{
    QString header = PreviousReceivedHeader;
    // Replacing Emisor with Receptor turns the header into the issued list's, where the party is
    // the receiver.
    header.replace(u"Emisor"_s, u"Receptor"_s);
    const PortalListResult r = ReadPortalList(
        writeText(u"e.csv"_s,
                  {uR"("Mis Comprobantes Emitidos - CUIT 30715974823")"_s, header,
                   previousRow(u"6 - Factura B"_s, u"0,00"_s, u"0,00"_s, u"121,00"_s)}),
        Company);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.rows.at(0).side, PortalRow::Side::Sales);
    EXPECT_EQ(r.rows.at(0).partyDoc, u"20123456786"_s);
    EXPECT_EQ(r.rows.at(0).total, Cents(12100));
}

TEST_F(PortalList, ForeignCurrencyIsConvertedAtItsRate)
{
    const PortalListResult r = ReadPortalList(
        writeText(u"d.csv"_s,
                  {CurrentHeader,
                   currentRow(u"1"_s, u"30500010912"_s, Company, u"100,01"_s, u"21,00"_s, u"121,01"_s, u"DOL"_s,
                              u"1050,500000"_s)}),
        Company);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const PortalRow &row = r.rows.at(0);
    EXPECT_EQ(row.currency, u"DOL"_s);
    EXPECT_EQ(row.rate, u"1050,500000"_s);
    EXPECT_EQ(row.nets[4], Cents(10506051)); // 100,01 × 1050,5 = 105.060,505 → 105.060,51
    // 21,00 × 1050,5 = 22.060,50 exactly.
    EXPECT_EQ(row.vats[4], Cents(2206050));
    EXPECT_EQ(row.total, Cents(12712101)); // 121,01 × 1050,5 = 127.121,005 → 127.121,01
}

TEST_F(PortalList, BadInputsAreRefusedWithTheirReason)
{
    const QString ok = currentRow(u"1"_s, u"30500010912"_s, Company, u"100,00"_s, u"21,00"_s, u"121,00"_s);
    QString noTotal = CurrentHeader;
    // Both columns are removed, so the refusal names both, Moneda first as in the header.
    noTotal.replace(u";\"Imp. Total\""_s, QString()).replace(u"\"Moneda\";"_s, QString());
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char16_t *message; // a part of the refusal
    };
    // The damaged-ZIP case is saved as bad.csv like the rest, so it is recognised by its leading
    // PK bytes, not by its name. A type 1 row with only its total is refused, while the type 11
    // row of the first test is accepted. Row numbers count the header, so the second data row is
    // Fila 3, and the previous layout's title adds one more. That layout's date must be in
    // day/month/year order.
    const QList<Case> cases = {
        {"not a list", "Nombre;Apellido\nJuan;Pérez\n", u"no es una lista de Mis Comprobantes"},
        {"unknown title", "\"Mis Comprobantes Anulados - CUIT 30715974823\"\n\"Fecha\";\"Tipo\"\n",
         u"tiene un formato desconocido"},
        {"unknown header under a title", "\"Mis Comprobantes Recibidos - CUIT 30715974823\"\n\"Dia\";\"Clase\"\n",
         u"tiene un formato desconocido"},
        {"missing columns", (noTotal + u'\n' + ok).toUtf8(), u"le faltan las columnas: Moneda, Imp. Total."},
        {"damaged zip", "PK\x03\x04 not really an archive", u"está dañado"},
        {"unknown voucher type",
         (CurrentHeader + u'\n' + currentRow(u"999"_s, u"30500010912"_s, Company, u"1,00"_s, u"0,21"_s, u"1,21"_s))
             .toUtf8(),
         u"Fila 2: el tipo de comprobante \"999\" es desconocido."},
        {"amount not a number",
         (CurrentHeader + u'\n' + currentRow(u"1"_s, u"30500010912"_s, Company, u"1O0,00"_s, u"21,00"_s, u"121,00"_s))
             .toUtf8(),
         u"Fila 2: el importe \"1O0,00\" de \"Imp. Neto Gravado IVA 21%\" no es un número."},
        {"foreign currency without rate",
         (CurrentHeader + u'\n'
          + currentRow(u"1"_s, u"30500010912"_s, Company, u"100,00"_s, u"21,00"_s, u"121,00"_s, u"DOL"_s, u""_s))
             .toUtf8(),
         u"Fila 2: la moneda DOL no tiene tipo de cambio."},
        {"total not the sum",
         (CurrentHeader + u'\n' + ok + u'\n'
          + currentRow(u"1"_s, u"30500010912"_s, Company, u"100,00"_s, u"21,00"_s, u"125,50"_s))
             .toUtf8(),
         u"Fila 3: el total 125,50 no es la suma de sus importes 121,00 (diferencia 4,50)."},
        {"A voucher with its total alone",
         (CurrentHeader + u'\n' + currentRow(u"1"_s, u"30500010912"_s, Company, u"0,00"_s, u"0,00"_s, u"121,00"_s))
             .toUtf8(),
         u"(diferencia 121,00)"},
        {"VAT not the sum of its rates",
         (CurrentHeader + u'\n'
          + currentRow(u"1"_s, u"30500010912"_s, Company, u"100,00"_s, u"21,00"_s, u"121,00"_s, u"PES"_s, u"1"_s,
                       u"0,00"_s, u"0,00"_s, u"20,00"_s))
             .toUtf8(),
         u"el IVA 20,00 no es la suma del IVA por alícuota 21,00"},
        {"neither side the company",
         (CurrentHeader + u'\n'
          + currentRow(u"1"_s, u"30500010912"_s, u"20123456786"_s, u"1,00"_s, u"0,21"_s, u"1,21"_s))
             .toUtf8(),
         u"Fila 2: ni el emisor ni el receptor es la empresa (CUIT 30715974823)."},
        {"bad date",
         "\"Mis Comprobantes Recibidos - CUIT 1\"\n"
             + (PreviousReceivedHeader + u'\n'
                + previousRow(u"1 - Factura A"_s, u"1,00"_s, u"0,21"_s, u"1,21"_s)
                      .replace(u"15/07/2025"_s, u"2025-07-15"_s))
                   .toUtf8(),
         u"Fila 3: la fecha \"2025-07-15\" no es válida."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PortalListResult r = ReadPortalList(write(u"bad.csv"_s, c.bytes), Company);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.rows.isEmpty());
        // A refused file yields no rows at all, even when earlier rows were good.
        EXPECT_TRUE(r.error.contains(str(c.message))) << r.error.toStdString();
    }
}

// A sheet of the previous layout as the portal's .xlsx holds it: texts shared, amounts and the date
// as numbers ("#" marks them here).
QByteArray sheetXml(const QList<QStringList> &rows, QStringList *shared)
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                     R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    for (qsizetype r = 0; r < rows.size(); ++r) {
        xml += "<row r=\"" + QByteArray::number(r + 1) + "\">";
        for (qsizetype c = 0; c < rows.at(r).size(); ++c) {
            const QString cell = rows.at(r).at(c);
            // Column letters run from A to Z, then continue by prefixing A, which covers up to 52
            // columns. For c = 1 and r = 2 the reference is B3.
            const QByteArray place = QByteArray(1, char('A' + c % 26)).prepend(c >= 26 ? "A" : "")
                + QByteArray::number(r + 1);
            // Cells marked with # become plain numeric values. Other cells are appended to the
            // shared list, and the cell stores their index with t="s", one entry per occurrence.
            if (cell.startsWith(u'#')) {
                xml += "<c r=\"" + place + "\"><v>" + cell.mid(1).toUtf8() + "</v></c>";
            } else {
                xml += "<c r=\"" + place + "\" t=\"s\"><v>" + QByteArray::number(shared->size()) + "</v></c>";
                *shared << cell;
            }
        }
        xml += "</row>";
    }
    return xml + "</sheetData></worksheet>";
}

QByteArray sharedXml(const QStringList &shared)
{
    QByteArray xml =
        R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    for (const QString &s : shared)
        xml += "<si><t>" + s.toHtmlEscaped().toUtf8() + "</t></si>";
    return xml + "</sst>";
}

TEST_F(PortalList, PreviousLayoutSheetIsRead)
{
    QStringList header = PreviousReceivedHeader.split(u';');
    // Strips the quotes the CSV header carries, since the sheet holds bare names.
    for (QString &h : header)
        h = h.mid(1, h.size() - 2);
    // The date arrives as the number 45853 and must read as 15/07/2025. The authorisation and the
    // document come as numbers, one in exponent notation. The amounts carry floating-point noise
    // that must round to 333,33 and 70,00.
    const QList<QStringList> rows = {
        {u"Mis Comprobantes Recibidos - CUIT 30715974823"_s},
        header,
        {u"#45853"_s, u"1 - Factura A"_s, u"#3"_s, u"#88"_s, u"#88"_s, u"#7.1234567890123E13"_s, u"CUIT"_s,
         u"#20123456786"_s, u"Señora Núñez & Hijos"_s, u"#1050.5"_s, u"DOL"_s, u"#333.33000000000004"_s, u"#0"_s,
         u"#0"_s, u"#0"_s, u"#69.999999999999"_s, u"#403.33"_s},
    };
    QStringList shared;
    const QByteArray sheet = sheetXml(rows, &shared);
    const QString path = writeZip(u"recibidos.xlsx"_s,
                                  {{"[Content_Types].xml", "<Types/>"},
                                   {"xl/workbook.xml", "<workbook/>"},
                                   {"xl/sharedStrings.xml", sharedXml(shared)},
                                   {"xl/worksheets/sheet1.xml", sheet}});
    const PortalListResult r = ReadPortalList(path, Company);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 1);
    const PortalRow &row = r.rows.at(0);
    EXPECT_EQ(row.line, 3);
    EXPECT_EQ(row.side, PortalRow::Side::Purchases);
    EXPECT_EQ(row.date, QDate(2025, 7, 15));
    EXPECT_EQ(row.type, 1);
    EXPECT_EQ(row.pointOfSale, 3);
    EXPECT_EQ(row.authorisation, u"71234567890123"_s);
    EXPECT_EQ(row.partyDoc, u"20123456786"_s);
    EXPECT_EQ(row.partyName, u"Señora Núñez & Hijos"_s);
    // The rate keeps its digits but takes a decimal comma.
    EXPECT_EQ(row.rate, u"1050,5"_s);
    EXPECT_EQ(row.nets[4], Cents(35016317)); // 333,33 × 1050,5 = 350.163,165
    // 70,00 × 1050,5 = 73.535,00.
    EXPECT_EQ(row.vats[4], Cents(7353500));
    EXPECT_EQ(row.total, Cents(42369817)); // 403,33 × 1050,5 = 423.698,165

    // This archive has no shared strings and its sheet cut in half; the refusal must name the path
    // exactly.
    const QString damaged = writeZip(
        u"danada.xlsx"_s,
        {{"xl/workbook.xml", "<workbook/>"}, {"xl/worksheets/sheet1.xml", sheet.left(sheet.size() / 2)}});
    const PortalListResult bad = ReadPortalList(damaged, Company);
    EXPECT_TRUE(bad.rows.isEmpty());
    EXPECT_EQ(bad.error, u"La planilla %1 está dañada."_s.arg(damaged));
}

TEST_F(PortalList, ZipOfSeveralMembersIsRefused)
{
    const QByteArray csv = CurrentHeader.toUtf8();
    // Two members are refused, even when they hold identical lists.
    const PortalListResult r = ReadPortalList(writeZip(u"dos.zip"_s, {{"a.csv", csv}, {"b.csv", csv}}), Company);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(u"no tiene una sola lista"_s)) << r.error.toStdString();
}

} // namespace

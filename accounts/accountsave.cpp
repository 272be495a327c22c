/*
 * Writes the general-account and party editors' contents to the cuentas table, and gives the
 * document-type captions, checks and help text those editors show. Both save functions turn the
 * code into stored form and ask the chart rules for a refusal before inserting, returning that
 * refusal unchanged. For parties, the document type is corrected through the CUIT check-digit
 * rules before the values are bound. SetAdjustmentIndexRange writes the adjustment index over a
 * code range, sub-accounts of the end included.
 */
#include "accounts/accountsave.h"

#include "accounts/accountcodes.h"
#include "accounts/chartrules.h"
#include "base/helpers.h"
#include "base/storedform.h"
#include "db/statement.h"
#include "db/transaction.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QString tokenOf(const QString &token)
{
    // Tokens are kept upper-case and cut to five characters: " ab1234 " gives "AB123".
    return token.trimmed().toUpper().left(5);
}

QString storedCode(const QString &code)
{
    QString text = code.trimmed();
    // A trailing "." of a code being typed is dropped first, so "1.3." gives "00010003".
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text.isEmpty())
        return {};
    return IsDottedForm(text) ? DottedToCode(text) : text;
}

bool isCuitType(const QString &type)
{
    return type == u"80" || type == u"86" || type == u"87";
}

} // namespace

std::optional<QString> SaveAccount(db::Transaction &tr, const AccountForm &form)
{
    QString code = storedCode(form.code);
    if (form.adding) {
        if (std::optional<QString> refusal = CheckNewAccount(tr, CodeToDotted(code), form.posting))
            return refusal;
        // New general accounts always get clase 0, the General class.
        tr.exec(u"insert into cuentas (cod, cuenta, token, ajus, imp, clase) values (?, ?, ?, ?, ?, 0)"_s,
                {code, StoredForm(form.name), tokenOf(form.token), form.ajus, int(form.posting)});
        return std::nullopt;
    }
    const QString newCode = storedCode(form.newCode);
    // Codes are compared in stored form, so "1.3" and "00010003" count as the same code and start
    // no move.
    if (!newCode.isEmpty() && newCode != code) {
        if (std::optional<QString> refusal = ChangeAccountCode(tr, CodeToDotted(code), CodeToDotted(newCode)))
            return refusal;
        // The updates below must reach the moved account, so from here on they use the new code.
        code = newCode;
    }
    tr.exec(u"update cuentas set cuenta = ?, token = ?, imp = ? where cod = ?"_s,
            {StoredForm(form.name), tokenOf(form.token), int(form.posting), code});
    // Stored groups are fixed-width, so a prefix match on the stored code reaches the account and
    // its whole subtree and no other account: "00010003" covers "000100030012" but not "00010030".
    tr.exec(u"update cuentas set ajus = ? where cod starting with ?"_s, {form.ajus, code});
    return std::nullopt;
}

std::optional<QString> SaveParty(db::Transaction &tr, const PartyForm &form)
{
    const QString code = storedCode(form.code);
    QString type = form.tipodoc.trimmed();
    // An empty type is taken as "80", the same default DocumentNumberWarning uses.
    if (type.isEmpty())
        type = u"80"_s;
    QString doc = DigitsOnly(form.doc);
    // A number whose check digit fails is no CUIT: it goes as the type the rules give it (a DNI,
    // or no identification), so the tax files never carry it as a CUIT.
    if (isCuitType(type) && !doc.isEmpty() && !CuitCheckDigitOk(doc))
        type = CheckCuit(doc, false);
    // These values follow the column lists of both the insert and the update below, with the code
    // appended last for either, so the three orders must stay in step. The rate, 350 for 3.5 %, is
    // bound as db::Value::decimal(rate * 100, 2), the form LoadPartyData divides back.
    const db::Params fields = {StoredForm(form.name),
                               tokenOf(form.token),
                               form.ajus,
                               int(form.posting),
                               form.clase,
                               form.respiva,
                               StoredForm(form.loc),
                               StoredForm(form.provincia),
                               type,
                               doc,
                               StoredForm(form.dom),
                               form.tel,
                               form.cp,
                               form.ib,
                               form.gan,
                               StoredForm(form.contacto),
                               form.email,
                               form.web,
                               db::Value::decimal(form.rate * 100, 2),
                               form.idtipoper};
    if (form.adding) {
        // The check runs before the insert, so a refused code adds no row.
        if (std::optional<QString> refusal = CheckNewAccount(tr, CodeToDotted(code), form.posting))
            return refusal;
        tr.exec(u"insert into cuentas (cuenta, token, ajus, imp, clase, respiva, loc, provincia, tipodoc, doc, dom, "
                u"tel, cp, ib, gan, contacto, email, web, porib, idtipoper, cod) "
                u"values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                fields + db::Params{code});
        return std::nullopt;
    }
    const qint64 changed = tr.exec(
        u"update cuentas set cuenta = ?, token = ?, ajus = ?, imp = ?, clase = ?, respiva = ?, loc = ?, "
        u"provincia = ?, tipodoc = ?, doc = ?, dom = ?, tel = ?, cp = ?, ib = ?, gan = ?, contacto = ?, email = ?, "
        u"web = ?, porib = ?, idtipoper = ? where cod = ?"_s,
        fields + db::Params{code});
    // An update that matches no row is reported as a missing account instead of returning success.
    if (changed == 0)
        return u"La cuenta "_s + CodeToDotted(code) + u" no existe."_s;
    return std::nullopt;
}

QString DocumentNumberLabel(const QString &type)
{
    bool numeric = false;
    const int n = type.trimmed().toInt(&numeric);
    // A type that is not a number, an empty one included, is captioned as a CUIT.
    if (!numeric)
        return u"CUIT:"_s;
    // Codes 1 to 24 share one caption; 0 is outside this range and not in the switch, so it gets
    // the default.
    if (n >= 1 && n <= 24)
        return u"CI:"_s;
    switch (n) {
    case 80: return u"CUIT:"_s;
    case 86: return u"CUIL:"_s;
    case 87: return u"CDI:"_s;
    case 89: return u"LE:"_s;
    case 90: return u"LC:"_s;
    case 91: return u"CI Extranj."_s;
    case 92: return u"En Tramite:"_s;
    case 93: return u"Acta Nacim:"_s;
    case 94: return u"Pasaporte:"_s;
    case 95: return u"CI Bs.As.RNP:"_s;
    case 96: return u"DNI:"_s;
    default: return u"Nro.Docum.:"_s;
    }
}

bool DocumentNumberValid(const QString &type, const QString &number)
{
    const QString t = type.trimmed();
    // Type 87 and every other type give false, whatever the number.
    return (t == u"80" || t == u"86") && CuitCheckDigitOk(number);
}

std::optional<QString> DocumentNumberWarning(const QString &type, const QString &number)
{
    // The empty-type default and the digits-only number match SaveParty's, so the warning concerns
    // what would be stored.
    const QString t = type.trimmed().isEmpty() ? u"80"_s : type.trimmed();
    const QString digits = DigitsOnly(number);
    if (!isCuitType(t) || digits.isEmpty() || CuitCheckDigitOk(digits))
        return std::nullopt;
    QString label = DocumentNumberLabel(t);
    // Drops the caption's trailing ":", so the text reads "El número de CUIT ...".
    label.chop(1);
    return u"El número de "_s + label + u' ' + digits + u" no es válido (su dígito verificador no coincide)."_s;
}

QString DocumentTypesHelp()
{
    static const std::pair<int, const char16_t *> types[] = {{80, u"CUIT"},
                                                             {86, u"CUIL"},
                                                             {87, u"CDI"},
                                                             {89, u"LE"},
                                                             {90, u"LC"},
                                                             {91, u"CI Extranjera"},
                                                             {92, u"En Trámite"},
                                                             {93, u"Acta Nacimiento"},
                                                             {94, u"Pasaporte"},
                                                             {95, u"CI.Bs.As RNP"},
                                                             {96, u"DNI"},
                                                             {99, u"Sin ident/Venta global diaria"},
                                                             {30, u"Certificado de Migración"},
                                                             {88, u"Usado por Anses para Padron"},
                                                             {0, u"CI Policia Federal"},
                                                             {1, u"CI Buenos Aires"},
                                                             {3, u"CI Cordoba"},
                                                             {4, u"CI Corrientes"},
                                                             {5, u"CI Entre Rios"},
                                                             {12, u"CI Santa fe"},
                                                             {16, u"CI Chaco"},
                                                             {18, u"CI Formosa"},
                                                             {19, u"CI Misiones"}};
    QStringList lines{u"TIPOS DE DOCUMENTO"_s};
    for (const auto &[code, text] : types)
        lines << QString::number(code) + (code < 10 ? u"  "_s : u" "_s) + u"- "_s + QString::fromUtf16(text);
    return lines.join(u'\n');
}

qint64 SetAdjustmentIndexRange(db::Transaction &tr, const QString &startCode, const QString &endCode, int index)
{
    const QString start = storedCode(startCode);
    const QString end = storedCode(endCode);
    // The starting-with test adds the end account's sub-accounts, which sort after it: with an end
    // of 1.3, "000100030012" is past "00010003" yet still included, while 1.4 is not.
    return tr.exec(u"update cuentas set ajus = ? where cod >= ? and (cod <= ? or cod starting with ?)"_s,
                   {index, start, end, end});
}

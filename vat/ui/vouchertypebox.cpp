/*
 * Fills and reads combo boxes of voucher types and jurisdictions. Every item carries its type
 * number or jurisdiction code as item data, so selecting and reading go by that value and not by
 * the item's position.
 */
#include "vat/ui/vouchertypebox.h"

#include "vat/jurisdictions.h"
#include "vat/ttipcompro.h"
#include "widgets/choicekeys.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

void FillTypeList(QComboBox *box, const TTipCompro &types, bool builtInOnly)
{
    box->clear();
    const QStringList texts = types.TypeListTexts(builtInOnly);
    for (int i = 0; i < texts.size(); ++i)
        box->addItem(texts[i], types.CodeAtListIndex(i));
    box->setCurrentIndex(0);
}

void SelectVoucherType(QComboBox *box, int number)
{
    int at = box->findData(number);
    if (at < 0) {
        // A number not in the list is added with three padded digits: 7 shows as "007  TIPO NO
        // LISTADO".
        box->addItem(u"%1  TIPO NO LISTADO"_s.arg(number, 3, 10, QChar(u'0')), number);
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
}

int SelectedVoucherType(const QComboBox *box)
{
    // With no current item the result is 0 rather than whatever currentData gives.
    return box->currentIndex() < 0 ? 0 : box->currentData().toInt();
}

void FillJurisdictionBox(QComboBox *box)
{
    box->clear();
    // The empty item, at index 0, carries an empty code and stands for no jurisdiction.
    box->addItem(QString(), QString());
    for (const Jurisdiction &j : Jurisdictions())
        box->addItem(j.text(), j.code);
    ChooseByKeys(box);
}

void SelectJurisdiction(QComboBox *box, const QString &code)
{
    // findData gives -1 for an unknown code; qMax turns that into 0, the empty item.
    box->setCurrentIndex(qMax(0, code.isEmpty() ? 0 : box->findData(code.trimmed())));
}

QString SelectedJurisdiction(const QComboBox *box)
{
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

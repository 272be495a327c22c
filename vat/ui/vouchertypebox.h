#pragma once

class QComboBox;
class QString;
class TTipCompro;

// A voucher-type selection box. Every item carries its type number, so what is stored is the
// number of the item chosen, whatever the position.

// Fills the box with the side's list (the built-in catalogue only, or the full list) and
// selects the first item.
void FillTypeList(QComboBox *box, const TTipCompro &types, bool builtInOnly);
// Selects the type; a number the list does not have (an additional type since removed from
// the company, a code the catalogue lacks) is added as a temporary item, so the voucher keeps it.
void SelectVoucherType(QComboBox *box, int number);
// The number of the selected item, 0 when none.
int SelectedVoucherType(const QComboBox *box);

// A jurisdiction box: an empty item, then "901 Capital Federal" ... "924 Tucumán", each carrying
// its code, chosen by typing the code or the name.
void FillJurisdictionBox(QComboBox *box);
// Selects the jurisdiction of that code; the empty item for none or an unknown code.
void SelectJurisdiction(QComboBox *box, const QString &code);
// The code of the chosen jurisdiction, empty when none.
QString SelectedJurisdiction(const QComboBox *box);

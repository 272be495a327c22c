#pragma once

#include <QDate>
#include <QString>

class QComboBox;
class QDateEdit;
class QDialog;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// Sets a date field to "dd/MM/yyyy" when the date language is "spa", else "MM/dd/yyyy",
// with a popup calendar whose month captions are the program's abbreviations ("SET").
void SetupDatePicker(QDateEdit *picker, const QString &dateLanguage);

// The rows "Desde la fecha:" and "Hasta la fecha:" of a dialog, two date fields named as given
// that start on `from` and `to`.
struct DateRangeRows
{
    QDateEdit *from;
    QDateEdit *to;
};
DateRangeRows AddDateRangeRows(QFormLayout *form, const QDate &from, const QDate &to, const char *fromName,
                               const char *toName, const QString &dateLanguage);

// Replaces the box's items by the blank-separated words of the text.
void FillComboFromWords(const QString &text, QComboBox *box);

// What a search that found nothing says.
QString NotFoundMessage(const QString &searched);

// A dialog's "Aceptar" (BtAceptar) and "Cancelar" (BtCancelar) buttons, right-aligned in `row`.
// "Cancelar" rejects the dialog. Neither takes Enter: it belongs to the dialog's fields.
// Dialogs whose buttons have other names give them.
struct OkCancelRow
{
    QPushButton *ok;
    QPushButton *cancel;
    QHBoxLayout *row;
};
OkCancelRow MakeOkCancelRow(QDialog *dialog, const char *okName = "BtAceptar", const char *cancelName = "BtCancelar");

// A dialog's heading: the text in bold, centred (objectName pTitle).
QLabel *MakeHeading(const QString &text, QWidget *parent);

// A push button named as given that does not take Enter.
QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text);
// A read-only text box named as given, for descriptions.
QPlainTextEdit *MakeMemo(QWidget *parent, const char *name);

// Tab walks the window's controls in the order its layouts place them (top to bottom, then left
// to right within a row), whatever order they were created in.
void SetTabOrderByLayout(QWidget *window);

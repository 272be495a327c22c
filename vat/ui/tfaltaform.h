#pragma once

#include <QDialog>

struct AppState;
class Prompter;
class QPlainTextEdit;

// "DISCONTINUIDAD EN EMISION DE COMPROBANTES": the numbers missing between the sale vouchers
// of the current fiscal year.
class TFaltaForm : public QDialog
{
    Q_OBJECT

public:
    TFaltaForm(AppState &state, Prompter &prompter, QWidget *parent = nullptr);

    // Builds the text; false when the company could not be read.
    bool FormShow();
    void BtnTxtClick();

private:
    AppState &m_state;
    Prompter &m_prompter;
    QPlainTextEdit *m_Memo1 = nullptr;
};

#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The search-text box: an edit box with "Buscar" (OK) and "X" (cancel).
class TBuscarFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TBuscarFrm(const QString &caption, QWidget *parent = nullptr);

    QString text() const; // trimmed

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *m_Edit1;
    QPushButton *m_BtBuscar;
    QPushButton *m_BtCancel;
};

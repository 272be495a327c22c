#pragma once

#include <functional>

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace db {
class Company;
}

// The offer of the standard chart to a company without accounts. The 5-level form is a
// hidden choice: the level buttons appear when the background is double-clicked.
class TDlgNewPlanForm : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgNewPlanForm(QWidget *parent = nullptr);

    int levels() const; // 4 or 5

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QLabel *m_LMensaje;
    QRadioButton *m_rb4Niveles;
    QRadioButton *m_rb5Niveles;
    QPushButton *m_BtSi;
    QPushButton *m_BtNo;
};

// Offers the standard chart when the company needs it (or when forced) and creates it on
// "Si". Gives whether it was created; a database error reaches the caller as db::Error.
bool OfferDefaultChart(const db::Company &company, bool force, QWidget *parent = nullptr);
// The same with another way of asking: `chooseLevels` gives 4 or 5, or 0 when declined.
bool OfferDefaultChart(const db::Company &company, bool force, const std::function<int()> &chooseLevels);

/*
 * Asks for one line of search text in a small modal dialog. Buscar is the default button and
 * accepts; X rejects. After exec() returns, text() gives the input with spaces trimmed.
 */
#include "accounts/ui/tbuscarfrm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TBuscarFrm::TBuscarFrm(const QString &caption, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(caption);
    auto *layout = new QHBoxLayout(this);
    m_Edit1 = new QLineEdit(this);
    m_Edit1->setObjectName(u"Edit1"_s);
    m_Edit1->setMinimumWidth(220);
    m_BtBuscar = new QPushButton(u"Buscar"_s, this);
    m_BtBuscar->setObjectName(u"BtBuscar"_s);
    m_BtBuscar->setDefault(true);
    m_BtCancel = new QPushButton(u"X"_s, this);
    m_BtCancel->setObjectName(u"BtCancel"_s);
    m_BtCancel->setAutoDefault(false);
    layout->addWidget(m_Edit1);
    layout->addWidget(m_BtBuscar);
    layout->addWidget(m_BtCancel);
    connect(m_BtBuscar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_BtCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_Edit1->setFocus();
}

QString TBuscarFrm::text() const
{
    return m_Edit1->text().trimmed();
}

void TBuscarFrm::keyPressEvent(QKeyEvent *event)
{
    // Enter acts as a Buscar click only while that button is enabled. Escape goes through the X
    // button, so both reach the same reject path as a mouse click.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_BtBuscar->isEnabled()) {
        m_BtBuscar->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        m_BtCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

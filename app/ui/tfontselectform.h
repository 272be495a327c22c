#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// Font chooser of the settings dialogs: family, size 4..14, style and colour.
// Only family, size and colour are kept by the callers.
class TFontSelectForm : public QDialog
{
    Q_OBJECT

public:
    struct Choice
    {
        QString family;
        int size = 7;
        QColor color;
    };

    TFontSelectForm(const QString &title, const Choice &current, QWidget *parent = nullptr);

    Choice choice() const;

private:
    void LbFontsChange();
    void CbColorChange();
    void BtColorClick();
    void updateSample();
    void setColor(const QColor &color);

    QListWidget *m_LbFonts;
    QListWidget *m_LbSizes;
    QListWidget *m_LbStyles;
    QComboBox *m_CbColor;
    QPushButton *m_BtColor;
    QLabel *m_LMuestra;
    QColor m_color;
};

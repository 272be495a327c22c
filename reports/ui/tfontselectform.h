#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// Font chooser: family, size, style and colour; for report elements also the style number
// and the background colours the element has.
class TFontSelectForm : public QDialog
{
    Q_OBJECT

public:
    struct Choice
    {
        QString family;
        int size = 7;
        QColor color;
        // Report elements: a style number 0..7 ("Normal" ... "Negrita Inclinada Subrayada") instead
        // of the family's own styles, and their backgrounds (an invalid colour: none to choose).
        int style = -1;
        QColor background1{}, background2{};
    };

    // `sizes`: the sizes offered; empty for 4 to 14.
    TFontSelectForm(const QString &title, const Choice &current, QWidget *parent = nullptr,
                    const QList<int> &sizes = {});

    Choice choice() const;

private:
    void LbFontsChange();
    void CbColorChange();
    void BtColorClick();
    void updateSample();
    void setColor(const QColor &color);
    QPushButton *backgroundButton(const char *name, QColor &color);

    QListWidget *m_LbFonts;
    QListWidget *m_LbSizes;
    QListWidget *m_LbStyles;
    QComboBox *m_CbColor;
    QPushButton *m_BtColor;
    QLabel *m_LMuestra;
    QPushButton *m_BtFondo1 = nullptr;
    QPushButton *m_BtFondo2 = nullptr;
    Choice m_initial; // kept while nothing else is chosen
    QColor m_color;
    QColor m_background1, m_background2;
    bool m_reportStyles = false;
};

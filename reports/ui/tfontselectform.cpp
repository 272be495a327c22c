/*
 * Modal font chooser for a family, size, style and text colour, and for report elements up to two
 * background colours, with a sample label that previews the result. The mode is fixed by the
 * incoming Choice. A style of 0 or more gives report mode, which offers eight numbered style
 * names. Any other style lists the selected family's own styles from the font database. Each
 * handler ends in updateSample, which rebuilds the preview from choice(); choice() reads the lists
 * and falls back to the initial values while nothing is selected. The constructor fills and
 * selects every control before connecting any signal.
 */
#include "reports/ui/tfontselectform.h"

#include "reports/treportconf.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The sixteen basic colours a Windows colour box offers first.
const struct
{
    // Caption shown in the colour combo; the RGB value beside it is also stored as the item's
    // data, so setColor can find a colour by value.
    const char16_t *name;
    QRgb rgb;
} BasicColors[] = {
    {u"Negro", 0x000000},       {u"Granate", 0x800000}, {u"Verde", 0x008000},         {u"Oliva", 0x808000},
    {u"Azul marino", 0x000080}, {u"Púrpura", 0x800080}, {u"Verde azulado", 0x008080}, {u"Gris", 0x808080},
    {u"Plata", 0xC0C0C0},       {u"Rojo", 0xFF0000},    {u"Lima", 0x00FF00},          {u"Amarillo", 0xFFFF00},
    {u"Azul", 0x0000FF},        {u"Fucsia", 0xFF00FF},  {u"Aguamarina", 0x00FFFF},    {u"Blanco", 0xFFFFFF},
};

// Creates a list parented to the dialog and gives it an object name.
QListWidget *makeList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

// In report mode a row's index is the style number that choice() returns and updateSample passes
// to FontStyleOf, so the order here fixes that numbering.
const char16_t *const ReportStyles[] = {u"Normal",
                                        u"Negrita",
                                        u"Inclinada",
                                        u"subrayada",
                                        u"Inclinada subrayada",
                                        u"Negrita inclinada",
                                        u"Negrita subrayada",
                                        u"Negrita Inclinada Subrayada"};

// Shows a colour as a 24 by 14 pixel icon; backgroundButton calls it when it creates the button
// and after each new pick.
void showSwatch(QPushButton *button, const QColor &color)
{
    QPixmap swatch(24, 14);
    swatch.fill(color);
    button->setIcon(QIcon(swatch));
}

// Selects the item showing the text; none when there is none.
void selectText(QListWidget *list, const QString &text)
{
    // MatchFixedString compares the whole text without regard to case. When nothing matches,
    // value(0) gives nullptr, which clears the current item instead of leaving the previous one.
    const auto found = list->findItems(text, Qt::MatchFixedString);
    list->setCurrentItem(found.value(0));
}

// The text of the item the user chose, or `current` when none is selected. A list that gets
// the focus makes its first item current without selecting it: that is no choice.
QString chosenText(const QListWidget *list, const QString &current)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? current : selected.first()->text();
}

} // namespace

// m_reportStyles is decided once here and holds for the dialog's life; the initial choice is kept
// in m_initial so choice() can fall back to it.
TFontSelectForm::TFontSelectForm(const QString &title, const Choice &current, QWidget *parent, const QList<int> &sizes)
    : QDialog(parent), m_initial(current), m_color(current.color), m_background1(current.background1),
      m_background2(current.background2), m_reportStyles(current.style >= 0)
{
    setObjectName(u"TFontSelectForm"_s);
    setWindowTitle(title);
    setModal(true);

    m_LbFonts = makeList(this, "LbFonts");
    m_LbFonts->addItems(QFontDatabase::families());
    m_LbSizes = makeList(this, "LbSizes");
    // With no sizes the list has the eleven items 4 to 14; with {6, 8, 10} it has exactly those
    // three.
    if (sizes.isEmpty()) {
        for (int size = 4; size <= 14; ++size)
            m_LbSizes->addItem(QString::number(size));
    } else {
        for (int size : sizes)
            m_LbSizes->addItem(QString::number(size));
    }
    m_LbStyles = makeList(this, "LbStyles");
    if (m_reportStyles) {
        for (const char16_t *style : ReportStyles)
            m_LbStyles->addItem(QString::fromUtf16(style));
        // A stored style above 7 is clamped, so 9 shows as row 7. Outside report mode the list
        // stays empty here, and LbFontsChange fills it with the family's styles.
        m_LbStyles->setCurrentRow(std::clamp(current.style, 0, 7));
    }

    m_CbColor = new QComboBox(this);
    m_CbColor->setObjectName(u"CbColor"_s);
    for (const auto &c : BasicColors) {
        QPixmap swatch(16, 16);
        swatch.fill(QColor::fromRgb(c.rgb));
        // Each item carries its QColor as data; setColor uses findData and CbColorChange uses
        // currentData on it.
        m_CbColor->addItem(QIcon(swatch), QString::fromUtf16(c.name), QColor::fromRgb(c.rgb));
    }
    m_BtColor = new QPushButton(u"Otro color..."_s, this);
    m_BtColor->setObjectName(u"BtColor"_s);

    // In report mode updateSample replaces this text with the family and size.
    m_LMuestra = new QLabel(u"AaBbCc 0123456789"_s, this);
    m_LMuestra->setObjectName(u"LMuestra"_s);
    m_LMuestra->setAlignment(Qt::AlignCenter);
    m_LMuestra->setMinimumHeight(48);
    m_LMuestra->setFrameShape(QFrame::StyledPanel);

    auto *buttons = new QDialogButtonBox(this);
    auto *aceptar = buttons->addButton(u"Aceptar"_s, QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(u"BtAceptar"_s);
    auto *cancelar = buttons->addButton(u"Cancelar"_s, QDialogButtonBox::RejectRole);
    cancelar->setObjectName(u"BtCancelar"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"Fuente:"_s, this), 0, 0);
    grid->addWidget(new QLabel(u"Estilo:"_s, this), 0, 1);
    grid->addWidget(new QLabel(u"Tamaño:"_s, this), 0, 2);
    grid->addWidget(m_LbFonts, 1, 0);
    grid->addWidget(m_LbStyles, 1, 1);
    grid->addWidget(m_LbSizes, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(u"Color:"_s, this));
    colorRow->addWidget(m_CbColor, 1);
    colorRow->addWidget(m_BtColor);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(colorRow);
    // Background rows are built only for valid colours; without one, m_BtFondo1 and m_BtFondo2
    // stay nullptr.
    if (m_background1.isValid()) {
        // The button is bound to the member m_background1 by reference, so a pick writes straight
        // into it and choice() returns it.
        m_BtFondo1 = backgroundButton("BtFondo1", m_background1);
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(u"Color de fondo 1 . . . . . . . . ."_s, this));
        row->addWidget(m_BtFondo1, 1);
        layout->addLayout(row);
    }
    if (m_background2.isValid()) {
        m_BtFondo2 = backgroundButton("BtFondo2", m_background2);
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(u"Color de fondo 2 . . . . . . . ."_s, this));
        row->addWidget(m_BtFondo2, 1);
        layout->addLayout(row);
    }
    layout->addWidget(m_LMuestra);
    layout->addWidget(buttons);
    resize(520, 380);

    // A font not installed here, or a size not offered, stays until another is chosen.
    selectText(m_LbFonts, current.family);
    // Called directly because no signal is connected yet. Outside report mode it fills the style
    // list for the selected family, which must happen before the first sample.
    LbFontsChange();
    selectText(m_LbSizes, QString::number(current.size));
    // A colour outside the basic sixteen leaves the combo at index -1, while m_color keeps the
    // colour.
    setColor(current.color);

    // Connected only now, so the selections above do not each rebuild the sample; the updateSample
    // call below draws it once.
    connect(m_LbFonts, &QListWidget::currentRowChanged, this, [this] { LbFontsChange(); });
    connect(m_LbSizes, &QListWidget::currentRowChanged, this, [this] { updateSample(); });
    connect(m_LbStyles, &QListWidget::currentRowChanged, this, [this] { updateSample(); });
    connect(m_CbColor, &QComboBox::currentIndexChanged, this, [this] { CbColorChange(); });
    connect(m_BtColor, &QPushButton::clicked, this, [this] { BtColorClick(); });
    updateSample();
}

// Outside report mode the style stays -1. A current row of -1, meaning nothing current, becomes
// style 0.
TFontSelectForm::Choice TFontSelectForm::choice() const
{
    // If the stored size, say 13, is not offered, nothing is selected and 13 is returned
    // unchanged.
    Choice c{chosenText(m_LbFonts, m_initial.family), chosenText(m_LbSizes, QString::number(m_initial.size)).toInt(),
             m_color};
    if (m_reportStyles)
        c.style = std::max(0, m_LbStyles->currentRow());
    c.background1 = m_background1;
    c.background2 = m_background2;
    return c;
}

// `color` must outlive the button, because the click handler keeps a reference to it and writes
// the picked colour there. A cancelled colour dialog returns an invalid colour and leaves
// everything as it was.
QPushButton *TFontSelectForm::backgroundButton(const char *name, QColor &color)
{
    auto *button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(name));
    showSwatch(button, color);
    connect(button, &QPushButton::clicked, this, [this, button, &color] {
        const QColor chosen = QColorDialog::getColor(color, this, windowTitle());
        if (!chosen.isValid())
            return;
        color = chosen;
        showSwatch(button, color);
        updateSample();
    });
    return button;
}

void TFontSelectForm::LbFontsChange()
{
    // Report mode's style list is fixed, so a new family only changes the sample.
    if (m_reportStyles) {
        updateSample();
        return;
    }
    // The style is remembered by name before clear(), so it is kept when the new family also has
    // it, such as Bold from one family to another.
    const QString style = m_LbStyles->currentItem() ? m_LbStyles->currentItem()->text() : QString();
    m_LbStyles->clear();
    m_LbStyles->addItems(QFontDatabase::styles(choice().family));
    // Only the family is stored, so a new family starts on its upright style.
    for (const QString &wanted : {style, u"Regular"_s, u"Book"_s, u"Normal"_s, u"Roman"_s, u"Medium"_s}) {
        const auto found = m_LbStyles->findItems(wanted, Qt::MatchFixedString);
        // An empty remembered name is skipped, since no style was current before.
        if (!wanted.isEmpty() && !found.isEmpty()) {
            m_LbStyles->setCurrentItem(found.first());
            break;
        }
    }
    // Falls back to row 0 when no candidate matched. A family with no styles leaves the list
    // empty, and updateSample then sets no style name.
    if (!m_LbStyles->currentItem())
        m_LbStyles->setCurrentRow(0);
    updateSample();
}

void TFontSelectForm::CbColorChange()
{
    // -1: a colour of its own, not one of the list.
    if (m_CbColor->currentIndex() < 0)
        return;
    m_color = m_CbColor->currentData().value<QColor>();
    updateSample();
}

void TFontSelectForm::BtColorClick()
{
    const QColor chosen = QColorDialog::getColor(m_color, this, windowTitle());
    if (chosen.isValid())
        setColor(chosen);
}

// Selects the matching basic colour, or index -1 when there is none. When the index changes,
// CbColorChange runs and writes the same colour into m_color again.
void TFontSelectForm::setColor(const QColor &color)
{
    m_color = color;
    m_CbColor->setCurrentIndex(m_CbColor->findData(color));
    updateSample();
}

void TFontSelectForm::updateSample()
{
    // The whole preview is rebuilt from choice() each time rather than patching the previous font.
    const Choice c = choice();
    QFont font(c.family, c.size);
    if (m_reportStyles) {
        const FontStyleFlags flags = FontStyleOf(c.style);
        font.setBold(flags.bold);
        font.setItalic(flags.italic);
        font.setUnderline(flags.underline);
        // The sample shows the family and size themselves, for example "Arial 9".
        m_LMuestra->setText(c.family + u' ' + QString::number(c.size));
    } else if (const QListWidgetItem *style = m_LbStyles->currentItem()) {
        font.setStyleName(style->text());
    }
    m_LMuestra->setFont(font);
    QPalette palette = m_LMuestra->palette();
    palette.setColor(QPalette::WindowText, m_color);
    // Only the first background is previewed. Auto-fill is needed for the label to paint its
    // Window colour, and once set it stays on.
    if (m_background1.isValid()) {
        palette.setColor(QPalette::Window, m_background1);
        m_LMuestra->setAutoFillBackground(true);
    }
    m_LMuestra->setPalette(palette);
}

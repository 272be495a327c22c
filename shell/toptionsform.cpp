/*
 * Preferences dialog for the two grid fonts, the renumbering option and where results are saved,
 * editing the shared Settings by reference. Each non-spontaneous show reloads the settings file,
 * keeps the running company, database and user, and fills the controls. Clicking a font sample
 * opens the font chooser, stores an accepted choice at once in the shared settings and emits
 * fontsChanged. Accepting copies the other controls in and writes the file, closing only when the
 * write succeeds. Cancel, Escape and the close box also emit fontsChanged before closing.
 */
#include "shell/toptionsform.h"

#include "base/prompter.h"
#include "base/wincolor.h"
#include "reports/ui/tfontselectform.h"
#include "widgets/widgethelpers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The sample shows the family's own name in that font and size, with the stored Windows-style
// color turned into a QColor.
void showSample(QLabel *sample, const QString &family, int size, int winColor)
{
    sample->setText(family);
    sample->setFont(QFont(family, size));
    QPalette palette = sample->palette();
    palette.setColor(QPalette::WindowText, ColorFromWin(winColor));
    sample->setPalette(palette);
}

QLabel *makeSample(QWidget *parent, const char *name)
{
    auto *sample = new QLabel(parent);
    sample->setObjectName(QString::fromLatin1(name));
    sample->setFrameShape(QFrame::StyledPanel);
    sample->setMinimumHeight(28);
    sample->setCursor(Qt::PointingHandCursor);
    sample->setToolTip(u"Haga clic para cambiar el tipo de letra"_s);
    return sample;
}

// Asks for a grid font; true when the user accepted a new one.
bool chooseFont(QWidget *parent, const QString &title, QString &family, int &size, int &winColor)
{
    // The chooser opens on the current family, size and color; on refusal, the caller's values are
    // left untouched.
    TFontSelectForm chooser(title, {family, size, ColorFromWin(winColor)}, parent);
    if (chooser.exec() != QDialog::Accepted)
        return false;
    const TFontSelectForm::Choice choice = chooser.choice();
    family = choice.family;
    size = choice.size;
    // The chosen color is turned back into the stored Windows-style value, the reverse of
    // ColorFromWin.
    winColor = ColorToWin(choice.color);
    return true;
}

} // namespace

TOptionsForm::TOptionsForm(Settings &settings, const QString &settingsPath, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_settingsPath(settingsPath), m_prompter(prompter)
{
    setObjectName(u"TOptionsForm"_s);
    setWindowTitle(u"PREFERENCIAS"_s);
    // The dialog stays modal and above other windows, so it cannot be lost behind the main window.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(true);

    auto *fonts = new QGroupBox(u"TIPOS DE LETRA"_s, this);
    m_LCuentas = makeSample(fonts, "LCuentas");
    m_LAsientos = makeSample(fonts, "LAsientos");
    // Labels have no click signal, so eventFilter turns a left-button release on either sample
    // into a click.
    m_LCuentas->installEventFilter(this);
    m_LAsientos->installEventFilter(this);
    auto *fontsLayout = new QGridLayout(fonts);
    fontsLayout->addWidget(new QLabel(u"Pantalla Cuentas:"_s, fonts), 0, 0);
    fontsLayout->addWidget(m_LCuentas, 0, 1);
    fontsLayout->addWidget(new QLabel(u"Pantalla Asientos:"_s, fonts), 1, 0);
    fontsLayout->addWidget(m_LAsientos, 1, 1);
    fontsLayout->setColumnStretch(1, 1);

    auto *renumber = new QGroupBox(u"RECALCULO DE ASIENTOS"_s, this);
    m_chReenumerar = new QCheckBox(
        u"Cada vez que se ingrese a la pantalla Asientos,  recalcular saldos y reenumerar asientos comenzando con el número:"_s,
        renumber);
    m_chReenumerar->setObjectName(u"chReenumerar"_s);
    m_EdDesdeNumero = new QSpinBox(renumber);
    m_EdDesdeNumero->setObjectName(u"EdDesdeNumero"_s);
    // The first renumbered entry must be at least 1.
    m_EdDesdeNumero->setRange(1, 999999999);
    auto *note = new QLabel(
        u"También se podrá efectuar este cálculo cada vez que se desee desde (Contabilidad > Asientos > Reenumerar)"_s,
        renumber);
    note->setObjectName(u"LNota"_s);
    note->setWordWrap(true);
    auto *renumberRow = new QHBoxLayout;
    renumberRow->addWidget(m_chReenumerar, 1);
    renumberRow->addWidget(m_EdDesdeNumero);
    auto *renumberLayout = new QVBoxLayout(renumber);
    renumberLayout->addLayout(renumberRow);
    renumberLayout->addWidget(note);

    auto *results = new QGroupBox(u"DONDE GUARDAR LOS RESULTADOS"_s, this);
    m_rbLocal = new QRadioButton(u"En el disco local"_s, results);
    m_rbLocal->setObjectName(u"rbLocal"_s);
    m_rbRemoto = new QRadioButton(u"En el disco donde están los datos"_s, results);
    m_rbRemoto->setObjectName(u"rbRemoto"_s);
    auto *resultsLayout = new QVBoxLayout(results);
    resultsLayout->addWidget(m_rbLocal);
    resultsLayout->addWidget(m_rbRemoto);

    const OkCancelRow buttons = MakeOkCancelRow(this);
    // Only the OK button is wired here; cancelling reaches BtCancelarClick through reject().
    connect(buttons.ok, &QPushButton::clicked, this, [this] { BtAceptarClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fonts);
    layout->addWidget(renumber);
    layout->addWidget(results);
    layout->addLayout(buttons.row);
    resize(560, layout->sizeHint().height());
}

void TOptionsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore from minimized, and must
    // not reload the file over choices already made.
    if (!event->spontaneous())
        FormShow();
}

bool TOptionsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_LCuentas)
            LCuentasClick();
        else if (watched == m_LAsientos)
            LAsientosClick();
    }
    return QDialog::eventFilter(watched, event);
}

void TOptionsForm::FormShow()
{
    // The open company and the logged-in user belong to the running program, whatever the file says.
    Settings fromFile = ReadSettings(m_settingsPath);
    // These three fields are copied over the values read from the file before the whole settings
    // object is replaced.
    fromFile.config.CompanyFile = m_settings.config.CompanyFile;
    fromFile.config.DatabaseName = m_settings.config.DatabaseName;
    fromFile.config.CurrentUserIndex = m_settings.config.CurrentUserIndex;
    m_settings = fromFile;
    showSamples();
    m_chReenumerar->setChecked(m_settings.sys.Reenumeraras);
    m_EdDesdeNumero->setValue(m_settings.sys.DesdeNumero);
    (m_settings.config.SaveRemote ? m_rbRemoto : m_rbLocal)->setChecked(true);
}

void TOptionsForm::showSamples()
{
    const tSysConfig &sys = m_settings.sys;
    showSample(m_LCuentas, sys.FontCuentas, sys.FontSizeCuentas, sys.FontColorCuentas);
    showSample(m_LAsientos, sys.FontAsientos, sys.FontSizeAsientos, sys.FontColorAsientos);
}

void TOptionsForm::LCuentasClick()
{
    tSysConfig &sys = m_settings.sys;
    // The choice is written straight into the shared settings, and fontsChanged lets open grids
    // show it before the dialog is accepted.
    if (chooseFont(this, u"Pantalla Cuentas"_s, sys.FontCuentas, sys.FontSizeCuentas, sys.FontColorCuentas)) {
        showSamples();
        Q_EMIT fontsChanged();
    }
}

void TOptionsForm::LAsientosClick()
{
    tSysConfig &sys = m_settings.sys;
    if (chooseFont(this, u"Pantalla Asientos"_s, sys.FontAsientos, sys.FontSizeAsientos, sys.FontColorAsientos)) {
        showSamples();
        Q_EMIT fontsChanged();
    }
}

void TOptionsForm::BtAceptarClick()
{
    // The fonts are in memory already, taken when chosen.
    m_settings.sys.Reenumeraras = m_chReenumerar->isChecked();
    m_settings.sys.DesdeNumero = m_EdDesdeNumero->value();
    // The remote option is saved as true only when its radio button is checked; the local one
    // means false.
    m_settings.config.SaveRemote = m_rbRemoto->isChecked();
    QString error;
    // On a failed write the error is shown and the dialog stays open with its edits, so the user
    // can try again.
    if (!WriteSettings(m_settingsPath, m_settings, &error)) {
        m_prompter.showError(error);
        return;
    }
    Q_EMIT fontsChanged();
    accept();
}

// Escape and the close box cancel too.
void TOptionsForm::reject()
{
    // Routing reject through BtCancelarClick makes Escape and the close box emit fontsChanged just
    // like the Cancel button.
    BtCancelarClick();
}

void TOptionsForm::BtCancelarClick()
{
    // Font choices made before cancelling are still in the shared settings in memory; only the
    // file is left unwritten.
    Q_EMIT fontsChanged();
    QDialog::reject();
}

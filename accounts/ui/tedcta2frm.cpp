/*
 * Builds and runs the editor for providers and customers. The constructor lays out a grid of
 * labelled fields through field() and wires the handlers. It then sets up by mode: Add shows an
 * editable code with Aceptar disabled, and Change shows a fixed code label that setAccount fills.
 * While a code is typed, EdCodigoChange strips leading dots and zeros, shows the account path and
 * shows CheckNewAccount's verdict. documentChanged keeps the document label and the tick in step
 * with the document type and number. BtAceptarClick gathers every field into a PartyForm, checks
 * the rate and, if needed, asks about a document warning. It then saves through SaveParty and
 * accepts only on success.
 */
#include "accounts/ui/tedcta2frm.h"

#include "accounts/accountcodes.h"
#include "accounts/accountdetails.h"
#include "accounts/accountlist.h"
#include "accounts/accountlookups.h"
#include "accounts/accountsave.h"
#include "accounts/chartrules.h"
#include "accounts/operationtypes.h"
#include "accounts/ui/toperfrm.h"
#include "base/amountreading.h"
#include "base/appstate.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "money/cents.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TEdCta2Frm::TEdCta2Frm(AppState &state, Prompter &prompter, Mode mode, int clase, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter), m_mode(mode)
{
    setObjectName(u"TEdCta2Frm"_s);
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, u"Datos de la Cuenta"_s);
    layout->addWidget(tabs);
    m_grid = new QGridLayout(page);

    m_grid->addWidget(new QLabel(u"Código"_s, page), 0, 0);
    auto *codeRow = new QHBoxLayout;
    m_EdCodigo = new QLineEdit(page);
    m_EdCodigo->setObjectName(u"EdCodigo"_s);
    // Codes are digits in dotted groups; a letter is never part of one.
    m_EdCodigo->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.]*"_s), m_EdCodigo));
    m_LCodigoFijo = new QLabel(page);
    m_LCodigoFijo->setObjectName(u"LCodigoFijo"_s);
    codeRow->addWidget(m_EdCodigo);
    codeRow->addWidget(m_LCodigoFijo);
    m_grid->addLayout(codeRow, 0, 1);
    m_EdNombre = field("EdNombre", u"Nombre"_s, 1, 0, 40);
    m_EdDomicilio = field("EdDomicilio", u"Domicilio"_s, 2, 0, 80);
    m_EdCiudad = field("EdCiudad", u"Ciudad"_s, 3, 0, 60);
    m_EdCodPostal = field("EdCodPostal", u"Cod.Postal"_s, 3, 1, 20);
    m_EdProvincia = field("EdProvincia", u"Provincia"_s, 4, 0, 60);
    m_EdTelefono = field("EdTelefono", u"Teléfono"_s, 4, 1, 60);
    m_EdContacto = field("EdContacto", u"Contacto"_s, 5, 0, 80);
    m_EdEmail = field("EdEmail", u"E-Mail"_s, 5, 1, 80);
    m_EdWeb = field("EdWeb", u"Página Web"_s, 6, 0, 80);
    // field() puts the label in grid column 0 when its column argument is 0, so this cell holds
    // the "Página Web" label. The event filter on that label lets a click reveal the hidden class
    // selector.
    m_LWeb = qobject_cast<QLabel *>(m_grid->itemAtPosition(6, 0)->widget());
    m_LWeb->setObjectName(u"LWeb"_s);
    m_LWeb->installEventFilter(this);

    m_grid->addWidget(new QLabel(u"Responsabilidad IVA"_s, page), 7, 0);
    m_cbRespIva = new QComboBox(page);
    m_cbRespIva->setObjectName(u"cbRespIva"_s);
    m_cbRespIva->setEditable(true);
    m_cbRespIva->addItems({u"RI"_s, u"MT"_s, u"CF"_s});
    m_grid->addWidget(m_cbRespIva, 7, 1);

    m_grid->addWidget(new QLabel(u"Tipo Documento:"_s, page), 8, 0);
    auto *docType = new QHBoxLayout;
    m_cbTipoDoc = new QComboBox(page);
    m_cbTipoDoc->setObjectName(u"cbTipoDoc"_s);
    m_cbTipoDoc->setEditable(true);
    m_cbTipoDoc->addItems({u"80"_s, u"86"_s, u"87"_s, u"88"_s, u"89"_s, u"90"_s, u"91"_s, u"92"_s, u"93"_s, u"94"_s,
                           u"95"_s, u"96"_s, u"99"_s, u"30"_s, u"88"_s});
    m_BtAyudaDoc = new QPushButton(u"?"_s, page);
    m_BtAyudaDoc->setObjectName(u"BtAyudaDoc"_s);
    m_BtAyudaDoc->setAutoDefault(false);
    docType->addWidget(m_cbTipoDoc);
    docType->addWidget(m_BtAyudaDoc);
    m_grid->addLayout(docType, 8, 1);
    m_LDoc = new QLabel(u"CUIT:"_s, page);
    m_LDoc->setObjectName(u"LDoc"_s);
    m_grid->addWidget(m_LDoc, 9, 0);
    auto *docRow = new QHBoxLayout;
    m_EdDoc = new QLineEdit(page);
    m_EdDoc->setObjectName(u"EdDoc"_s);
    // The tick is shown only when documentChanged finds the number valid for the chosen type.
    m_ImgOk = new QLabel(u"✔"_s, page);
    m_ImgOk->setObjectName(u"ImgOk"_s);
    m_ImgOk->setStyleSheet(u"color: green"_s);
    docRow->addWidget(m_EdDoc);
    docRow->addWidget(m_ImgOk);
    m_grid->addLayout(docRow, 9, 1);
    m_EdIngBrutos = field("EdIngBrutos", u"Ing.Brutos"_s, 10, 0, 15);
    m_EdGanancias = field("EdGanancias", u"Ganancias"_s, 10, 1, 15);
    m_EdAlicuota = field("EdAlicuota", u"Alicuota de Ingr.Brutos (%)"_s, 11, 0);
    // The rate starts as a zero written with a decimal comma. BtAceptarClick reads it back through
    // ReadAmount.
    m_EdAlicuota->setText(u"0,00"_s);

    m_grid->addWidget(new QLabel(u"Indice ajuste :"_s, page), 12, 0);
    m_EdAjuste = new QSpinBox(page);
    m_EdAjuste->setObjectName(u"EdAjuste"_s);
    m_EdAjuste->setRange(0, 4);
    // The spin box limits the adjustment index to 0–4. The ID field below goes in field() column
    // 1, which means grid columns 2–3, so it shares row 12 with the spin box.
    m_grid->addWidget(m_EdAjuste, 12, 1, Qt::AlignLeft);
    m_EdToken = field("EdToken", u"ID"_s, 12, 1, 5);
    m_grid->addWidget(new QLabel(u"Tipo operación:"_s, page), 13, 0);
    // The operation type starts as undefined and m_idtipoper as 0. Only setAccount and the chooser
    // change them.
    m_BtTipoOper = new QPushButton(UndefinedOperationType(), page);
    m_BtTipoOper->setObjectName(u"BtTipoOper"_s);
    m_BtTipoOper->setAutoDefault(false);
    m_grid->addWidget(m_BtTipoOper, 13, 1, Qt::AlignLeft);
    m_cbClase = new QComboBox(page);
    m_cbClase->setObjectName(u"cbClase"_s);
    m_cbClase->addItems({u"GENERICA"_s, u"PROVEEDOR"_s, u"CLIENTE"_s, u"ALUMNO"_s});
    // The class is clamped to the four entries: for example, -1 becomes 0 and 7 becomes 3.
    m_cbClase->setCurrentIndex(std::clamp(clase, 0, 3));
    // The class selector and its label stay hidden until the web label is clicked (see
    // eventFilter).
    m_cbClase->hide();
    m_grid->addWidget(new QLabel(u"Tipo de cuenta"_s, page), 14, 0);
    m_grid->itemAtPosition(14, 0)->widget()->hide();
    m_grid->addWidget(m_cbClase, 14, 1);

    auto *kind = new QHBoxLayout;
    m_rbGrupo = new QRadioButton(u"Cuenta de grupo"_s, this);
    m_rbGrupo->setObjectName(u"rbGrupo"_s);
    m_rbImputable = new QRadioButton(u"Cuenta imputable"_s, this);
    m_rbImputable->setObjectName(u"rbImputable"_s);
    m_rbImputable->setChecked(true);
    // The kind buttons cannot be clicked. Only the code's level in EdCodigoChange and setAccount
    // set them.
    m_rbGrupo->setEnabled(false);
    m_rbImputable->setEnabled(false);
    kind->addWidget(m_rbGrupo);
    kind->addWidget(m_rbImputable);
    kind->addStretch(1);
    layout->addLayout(kind);
    m_LPath = new QLabel(this);
    m_LPath->setObjectName(u"LPath"_s);
    layout->addWidget(m_LPath);
    m_LResult = new QLabel(this);
    m_LResult->setObjectName(u"LResult"_s);
    layout->addWidget(m_LResult);
    auto *buttons = new QHBoxLayout;
    m_BtAceptar = new QPushButton(u"Aceptar"_s, this);
    m_BtAceptar->setObjectName(u"BtAceptar"_s);
    m_BtCancelar = new QPushButton(u"Cancelar"_s, this);
    m_BtCancelar->setObjectName(u"BtCancelar"_s);
    // With autoDefault off, Enter is not taken by a focused button, so keyPressEvent handles it
    // for every field.
    for (QPushButton *b : {m_BtAceptar, m_BtCancelar})
        b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(m_BtAceptar);
    buttons->addWidget(m_BtCancelar);
    layout->addLayout(buttons);

    connect(m_EdCodigo, &QLineEdit::textChanged, this, &TEdCta2Frm::EdCodigoChange);
    connect(m_EdDoc, &QLineEdit::textChanged, this, &TEdCta2Frm::documentChanged);
    connect(m_cbTipoDoc, &QComboBox::currentTextChanged, this, &TEdCta2Frm::documentChanged);
    connect(m_BtAyudaDoc, &QPushButton::clicked, this, &TEdCta2Frm::BtAyudaDocClick);
    connect(m_BtTipoOper, &QPushButton::clicked, this, &TEdCta2Frm::BtTipoOperClick);
    connect(m_BtAceptar, &QPushButton::clicked, this, &TEdCta2Frm::BtAceptarClick);
    connect(m_BtCancelar, &QPushButton::clicked, this, &QDialog::reject);

    const bool adding = m_mode == Mode::Add;
    m_EdCodigo->setVisible(adding);
    m_LCodigoFijo->setVisible(!adding);
    // In Add mode, Aceptar stays off until EdCodigoChange sees some code text.
    m_BtAceptar->setEnabled(!adding);
    // Brings the document label and the tick in line with the initial type, because no signal has
    // fired yet.
    documentChanged();
    (adding ? m_EdCodigo : m_EdNombre)->setFocus();
}

void TEdCta2Frm::keyPressEvent(QKeyEvent *event)
{
    // Enter accepts from any field, as "Aceptar" does when it may.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter while Aceptar is disabled is swallowed rather than passed to QDialog, so it
        // neither saves nor closes the dialog.
        if (m_BtAceptar->isEnabled())
            BtAceptarClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Creates an edit and its label on the grid's page. Column 0 places them in grid columns 0–1, and
// any other column places them in 2–3. A maxLength of 0 or less leaves the edit's default limit.
QLineEdit *TEdCta2Frm::field(const char *name, const QString &caption, int row, int column, int maxLength)
{
    // The grid's parent widget is the tab page that the grid was created on.
    QWidget *page = m_grid->parentWidget();
    auto *edit = new QLineEdit(page);
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    auto *label = new QLabel(caption, page);
    if (column == 0) {
        m_grid->addWidget(label, row, 0);
        m_grid->addWidget(edit, row, 1);
    } else {
        m_grid->addWidget(label, row, 2);
        m_grid->addWidget(edit, row, 3);
    }
    return edit;
}

void TEdCta2Frm::setCode(const QString &dotted)
{
    m_EdCodigo->setText(dotted);
}

void TEdCta2Frm::setAccount(const AccountRow &row, const PartyData &d)
{
    // Change mode saves under m_code, because the code edit is hidden in that mode.
    m_code = row.cod;
    m_LCodigoFijo->setText(row.cod);
    m_EdNombre->setText(row.cuenta);
    m_EdToken->setText(row.token);
    m_EdAjuste->setValue(row.aju);
    m_cbRespIva->setCurrentText(d.respiva);
    m_EdCiudad->setText(d.loc);
    m_EdProvincia->setText(d.provincia);
    m_EdDomicilio->setText(d.dom);
    m_EdTelefono->setText(d.tel);
    m_EdCodPostal->setText(d.cp);
    m_EdIngBrutos->setText(d.ib);
    m_EdGanancias->setText(d.gan);
    m_EdContacto->setText(d.contacto);
    m_EdEmail->setText(d.email);
    m_EdWeb->setText(d.web);
    // An empty stored type falls back to "80", the first entry of the list.
    m_cbTipoDoc->setCurrentText(d.tipodoc.isEmpty() ? u"80"_s : d.tipodoc);
    m_EdDoc->setText(d.doc);
    // The stored rate is read as Cents and shown with two decimals.
    m_EdAlicuota->setText(Cents(d.porib).format(u"0.00"));
    m_idtipoper = d.idtipoper;
    QString operation = UndefinedOperationType();
    // If the lookup does not succeed, the button keeps the undefined text, because `operation` is
    // replaced only inside the lambda.
    StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
        operation = OperationTypeName(tr, d.idtipoper);
    });
    m_BtTipoOper->setText(operation);
    (row.imp != 0 ? m_rbImputable : m_rbGrupo)->setChecked(true);
    m_cbClase->setCurrentIndex(std::clamp(row.clase, 0, 3));
    // Called explicitly because setText emits no change signal when the new text equals the old
    // one.
    documentChanged();
}

void TEdCta2Frm::EdCodigoChange()
{
    QString text = m_EdCodigo->text();
    // Each strip sets the text again and re-enters this method, so one character goes per pass.
    // For example, "00.12" becomes "0.12", then ".12", then "12". Only the innermost call does the
    // checks.
    if (text.startsWith(u'.') || text.startsWith(u'0')) {
        m_EdCodigo->setText(text.mid(1)); // comes back here with the rest
        return;
    }
    // One trailing dot is ignored for the lookups, so "1.2." is checked as "1.2".
    if (text.endsWith(u'.'))
        text.chop(1);
    // Aceptar follows the raw text only; a refusal shown in m_LResult does not disable it.
    m_BtAceptar->setEnabled(!m_EdCodigo->text().isEmpty());
    if (text.isEmpty()) {
        m_LPath->clear();
        m_LResult->clear();
        return;
    }
    // When errorOf yields an error, its text replaces the verdict in the result label.
    const auto error = StoreRunner::errorOf([&] {
        auto tr = m_state.company.operation();
        m_LPath->setText(AccountPath(tr, text));
        const int level = CodeLevel(text);
        // Levels 1–2 force a group account and level 4 or more forces a posting account. Level 3
        // keeps the current choice.
        if (level == 1 || level == 2)
            m_rbGrupo->setChecked(true);
        else if (level >= 4)
            m_rbImputable->setChecked(true);
        // The kind is settled before the check because CheckNewAccount is given whether the
        // account posts.
        const std::optional<QString> refusal = CheckNewAccount(tr, text, m_rbImputable->isChecked());
        m_LResult->setText(refusal.value_or(u"Ok"_s));
        // A refusal shows its text in red, and an accepted code shows "Ok" in blue.
        m_LResult->setStyleSheet(refusal ? u"color: red"_s : u"color: blue"_s);
    });
    if (error)
        m_LResult->setText(*error);
}

void TEdCta2Frm::documentChanged()
{
    // The trimmed type drives both the caption for the number and the tick.
    const QString type = m_cbTipoDoc->currentText().trimmed();
    m_LDoc->setText(DocumentNumberLabel(type));
    m_ImgOk->setVisible(DocumentNumberValid(type, m_EdDoc->text()));
}

void TEdCta2Frm::BtTipoOperClick()
{
    // Providers' vouchers are purchases; every other party's are sales.
    const OperationType chosen = ChooseOperationType(m_state, m_prompter, this,
                                                     m_cbClase->currentIndex() == 1 ? u'C' : u'V');
    // The chosen id is kept for BtAceptarClick to save; the button shows its description.
    m_idtipoper = int(chosen.id);
    m_BtTipoOper->setText(chosen.descrip);
}

void TEdCta2Frm::BtAyudaDocClick()
{
    ShowNotice(m_prompter, DocumentTypesHelp());
}

bool TEdCta2Frm::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the web label reveals the class selector and its label in row 14. The press is
    // consumed and goes no further.
    if (watched == m_LWeb && event->type() == QEvent::MouseButtonPress) {
        m_cbClase->show();
        m_grid->itemAtPosition(14, 0)->widget()->show();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TEdCta2Frm::BtAceptarClick()
{
    PartyForm form;
    form.adding = m_mode == Mode::Add;
    // Add saves the typed code, trimmed. Change saves under m_code from setAccount.
    form.code = form.adding ? m_EdCodigo->text().trimmed() : m_code;
    form.name = m_EdNombre->text();
    form.token = m_EdToken->text();
    form.ajus = m_EdAjuste->value();
    form.posting = m_rbImputable->isChecked();
    form.clase = m_cbClase->currentIndex();
    form.respiva = m_cbRespIva->currentText().trimmed();
    form.loc = m_EdCiudad->text();
    form.provincia = m_EdProvincia->text();
    form.tipodoc = m_cbTipoDoc->currentText();
    form.doc = m_EdDoc->text();
    form.dom = m_EdDomicilio->text();
    form.tel = m_EdTelefono->text();
    form.cp = m_EdCodPostal->text();
    form.ib = m_EdIngBrutos->text();
    form.gan = m_EdGanancias->text();
    form.contacto = m_EdContacto->text();
    form.email = m_EdEmail->text();
    form.web = m_EdWeb->text();
    // An empty rate counts as "0". Unreadable text shows a notice and leaves the dialog open
    // without saving.
    const std::optional<Cents> rate = ReadAmount(
        m_EdAlicuota->text().trimmed().isEmpty() ? u"0"_s : m_EdAlicuota->text(), AmountReading::Typed);
    if (!rate) {
        ShowNotice(m_prompter, u"La alícuota de Ingresos Brutos no es un número."_s);
        return;
    }
    form.rate = rate->value();
    form.idtipoper = m_idtipoper;
    // A document warning does not block saving. The user may save anyway, and "No" leaves the
    // dialog open.
    const std::optional<QString> warning = DocumentNumberWarning(form.tipodoc, form.doc);
    if (warning && !ConfirmYesNo(m_prompter, *warning + u"\n¿Desea guardar la cuenta de todas formas?"_s))
        return;
    // The dialog accepts only when the save succeeded. Otherwise it stays open for correction.
    if (StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) { return SaveParty(tr, form); }))
        accept();
}

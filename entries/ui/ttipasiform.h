#pragma once

#include "entries/templateentry.h"

#include <QDialog>
#include <functional>
#include <optional>

struct AppState;
class Prompter;
class QPushButton;
class QTableWidget;

// "Asientos Tipo": the list of templates, maintained from the main window or chosen from by the
// template entry editor ("Aceptar" selects the current one).
class TTipAsiForm : public QDialog
{
    Q_OBJECT

public:
    // `selector`: opened by the template entry editor (ordered by name as stored).
    TTipAsiForm(AppState &state, Prompter &prompter, bool selector, QWidget *parent = nullptr);

    // Opens the definition editor; tests replace it to drive the editor they build.
    using EditorRunner = std::function<bool(int templateId, const QString &name)>;
    void setEditorRunner(EditorRunner run) { m_runEditor = std::move(run); }

    void reload(int keepRow = 0);
    void BtAgregarClick();
    void BtModificarClick();
    void BtBorrarClick();
    // The current template (id 0 when the list is empty).
    EntryTemplate current() const;

private:
    bool runEditor(int templateId, const QString &name);

    AppState &m_state;
    Prompter &m_prompter;
    bool m_selector;
    QList<EntryTemplate> m_templates;
    QTableWidget *m_grid;
    QPushButton *m_btModificar;
    QPushButton *m_btBorrar;
    EditorRunner m_runEditor;
};

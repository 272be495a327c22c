/*
 * Tests ScriptedPrompter, the test prompter that answers dialogs from a queue and records each
 * prompt. It also tests the error-explaining and Qt-translation helpers that the dialogs rely on.
 * Answers are queued with answerXxx calls, which chain, and each asking call takes the next one.
 * Notices and errors take no answer but are still recorded in shown(). A prompt that does not
 * match the next queued answer throws UnexpectedPrompt.
 */
#include "base/errortext.h"
#include "base/qtspanish.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/testsupport.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Kind = ScriptedPrompter::Kind;

TEST(ScriptedPrompter, AnswersInOrderAndRecordsEverything)
{
    ScriptedPrompter prompter;
    // The four answers are queued in the order of the asking calls below. The notice and error
    // shown in between do not take one.
    prompter.answerYes().answerNo().answerOpenFile(u"/tmp/fix.sql"_s).answerFolder(QString());

    EXPECT_TRUE(ConfirmYesNo(prompter, u"¿Borrar?"_s));
    ShowNotice(prompter, u"Listo"_s);
    EXPECT_FALSE(ConfirmYesNo(prompter, u"¿Seguro?"_s));
    prompter.showError(u"Falló"_s);
    EXPECT_EQ(prompter.openFileName(u"Abrir"_s, u"/tmp"_s, u"Archivos Correctivos (*.sql)"_s), u"/tmp/fix.sql");
    EXPECT_EQ(prompter.chooseFolder(u"Carpeta"_s, u"/tmp"_s), QString());

    EXPECT_EQ(prompter.questions(), QStringList({u"¿Borrar?"_s, u"¿Seguro?"_s}));
    EXPECT_EQ(prompter.notices(), QStringList{u"Listo"_s});
    EXPECT_EQ(prompter.errors(), QStringList{u"Falló"_s});
    // The six recorded entries are the two questions, the notice, the error, the file prompt and
    // the folder prompt. That is why entry 4 is the OpenFile prompt, recorded with its title.
    ASSERT_EQ(prompter.shown().size(), 6);
    EXPECT_EQ(prompter.shown()[4].kind, Kind::OpenFile);
    EXPECT_EQ(prompter.shown()[4].text, u"Abrir");
    EXPECT_EQ(prompter.pendingAnswers(), 0);
}

TEST(ScriptedPrompter, FailsLoudlyWhenAskedWhatItCannotAnswer)
{
    ScriptedPrompter prompter;
    EXPECT_THROW(prompter.confirmYesNo(u"¿Borrar?"_s), ScriptedPrompter::UnexpectedPrompt);

    prompter.answerSaveFile(u"/tmp/a.xls"_s);
    EXPECT_THROW(prompter.openFileName(u"Abrir"_s, {}, {}), ScriptedPrompter::UnexpectedPrompt);
    // When the asked kind does not match the head of the queue, the call throws and the answer
    // stays queued, so the later matching save prompt still gets it.
    EXPECT_EQ(prompter.pendingAnswers(), 1); // the wrong question leaves the answer queued
    EXPECT_EQ(prompter.saveFileName(u"Guardar"_s, {}, {}), u"/tmp/a.xls");
}

TEST(ScriptedPrompter, AnswersTextPromptsOrCancelsThem)
{
    ScriptedPrompter prompter;
    // A nullopt answer makes askText return nullopt, as when the dialog is cancelled.
    // texts(Kind::Text) records the second argument of each text prompt, not the title.
    prompter.answerText(u"Caja"_s).answerText(std::nullopt);
    EXPECT_EQ(prompter.askText(u"Buscar"_s, u"Introduzca el nombre"_s), std::optional<QString>(u"Caja"_s));
    EXPECT_EQ(prompter.askText(u"Buscar"_s, u"Otra vez"_s), std::nullopt);
    EXPECT_EQ(prompter.texts(Kind::Text), (QStringList{u"Introduzca el nombre"_s, u"Otra vez"_s}));
}

TEST(ExplainedError, LibraryTextsGetASpanishSentenceFirst)
{
    const QList<std::pair<QString, QString>> shownFirst = {
        {u"file /tmp/x.nb3 is not a valid database"_s, u"El archivo no es una base de datos de NUBO3"_s},
        {u"Not a zip archive"_s, u"El archivo elegido no es un respaldo"_s},
        {u"Read error: CRC error"_s, u"El respaldo está dañado"_s},
        {u"/datos/a.txt: No such file or directory"_s, u"El archivo o la carpeta no existe"_s},
        // Our own texts are Spanish already and stay as they are.
        {u"Ejercicio cerrado. No se pueden borrar asientos."_s, u"Ejercicio cerrado. No se pueden borrar asientos."_s},
    };
    for (const auto &[technical, first] : shownFirst) {
        const QString shown = ExplainedError(technical);
        // The check requires the explained text to start with the expected sentence and still end
        // with the technical text. Texts already written in Spanish must start with themselves.
        EXPECT_TRUE(shown.startsWith(first) && shown.endsWith(technical)) << shown.toStdString();
    }
}

TEST(QtSpanish, StandardButtonsReadSpanish)
{
    // LoadQtSpanish gives the installed translator or null when the Qt Spanish translations cannot
    // be loaded. The caller then owns it.
    QTranslator *spanish = LoadQtSpanish(*QCoreApplication::instance());
    ASSERT_NE(spanish, nullptr) << "qt6-translations-l10n is not installed";
    {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(u'&'), u"Cancelar"_s);
    }
    // The button box is already destroyed in its own block by this point. Removing and deleting
    // the translator keeps Spanish button texts out of later tests.
    QCoreApplication::removeTranslator(spanish);
    delete spanish;
}

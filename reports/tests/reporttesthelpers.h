#pragma once

#include "reports/reportform.h"
#include "reports/reportsettings.h"
#include "testsupport/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// What the report and report-window tests share.
namespace reporttest {

// Small pages so that the golden dumps show page breaks; fonts that every machine has.
inline tReportConf smallPages()
{
    tReportConf c;
    c.TipoPapel = 21;
    c.ancho = 180;
    c.largo = 120;
    c.Titulo = QStringLiteral("Título");
    c.subtitulo = QStringLiteral("Subtítulo");
    c.Textpie = QStringLiteral("Leyenda");
    c.fontName.fill(QStringLiteral("DejaVu Sans"));
    return c;
}

inline report::PageDocument generate(ReportForm &form, db::Transaction &tr)
{
    report::PageDocument doc;
    EXPECT_EQ(form.generate(tr, doc), report::BandReport::Result::Finished);
    return doc;
}

template<class T> T *child(QWidget &w, const QString &name)
{
    T *found = w.findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// Near the left edge: a check box takes clicks on its box and text only.
inline void click(QWidget &w, const QString &name)
{
    QAbstractButton *button = child<QAbstractButton>(w, name);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

using testsupport::whenModal;

} // namespace reporttest

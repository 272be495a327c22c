#pragma once

#include <QDialog>
#include <optional>

class QPlainTextEdit;

// "ACTIVIDADES ": the company's economic activity codes, one per line, in order of priority.
class TEdActivFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TEdActivFrm(const QString &activities, QWidget *parent = nullptr);

    // The codes as stored: each followed by one blank.
    QString activities() const;

    // The edited list, or nothing when cancelled (the caller keeps its value).
    static std::optional<QString> EditActivities(const QString &current, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPlainTextEdit *m_Memo1;
};

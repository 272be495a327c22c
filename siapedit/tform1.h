#pragma once

#include "taxformats/infofilepair.h"

#include <QHash>
#include <QList>
#include <QMainWindow>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStringListModel;
class QTabWidget;
class Prompter;

// The information-file editor: one pair of files, its vouchers field by field with
// their VAT rate records.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(Prompter &prompter, QWidget *parent = nullptr);

    void BtnOpenClick();
    // Opens the file with its pair, as "Abrir" does once the file is chosen; false (told) when it cannot.
    bool openFile(const QString &chosen);
    void btnSaveClick();
    void btnExitClick();
    void BtnUpdateClick();
    void BtnDelClick();
    void chEliminarClick();
    void BtnEliminarClick();
    void ListBox1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct RateControls
    {
        QLineEdit *net = nullptr;
        QComboBox *rate = nullptr;
        QLineEdit *code = nullptr;
        QLineEdit *tax = nullptr;
    };
    // The fields of one mode's tab.
    struct ModePage
    {
        QList<QLineEdit *> fields;
        QGroupBox *group = nullptr;
        QTabWidget *rateTabs = nullptr;
        RateControls rates[2];
    };

    QWidget *buildTopPanel();
    QWidget *buildModePage(ModePage &page, const RecordLayout &voucher, const RecordLayout &rate,
                           const QString &prefix);
    QWidget *buildRatePage(RateControls &rate, const RecordLayout &layout, const QString &prefix, int number);
    QWidget *buildStatusPanel();
    QLineEdit *fieldEdit(const RecordField &field, const QString &name);

    void FieldEnter(QLineEdit *edit);
    void FieldExit(QLineEdit *edit);
    void RateChange(const RateControls &rate, int item);
    ModePage &openPage();
    void selectVoucher(int row);
    void fillFields();
    void closePair();

    Prompter &m_prompter;
    InfoFilePair m_pair;
    int m_current = -1;
    InfoFilePair::RateLines m_rateLines;
    bool m_selecting = false;
    QHash<QLineEdit *, const RecordField *> m_fieldOf;
    // The field being typed in: what it held and what it showed when entered.
    struct Entered
    {
        QLineEdit *edit = nullptr;
        QString stored;
        QString shown;
    };
    Entered m_entered;

    QPushButton *m_btnOpen;
    QPushButton *m_btnSave;
    QPushButton *m_btnExit;
    QWidget *m_paths;
    QLabel *m_voucherPath;
    QLabel *m_ratePath;
    QListView *m_list;
    QStringListModel *m_model;
    QTabWidget *m_pages;
    ModePage m_page[2];
    QWidget *m_status;
    QLabel *m_line;
    QLabel *m_recordTitle;
    QLabel *m_record;
    QLabel *m_rateRecords;
    QPushButton *m_btnUpdate;
    QPushButton *m_btnDel;
    QCheckBox *m_chEliminar;
    QWidget *m_typePanel;
    QComboBox *m_types;
    QPushButton *m_btnEliminar;
};

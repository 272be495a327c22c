#pragma once

#include <QComboBox>
#include <QStringList>

// The installed printers by name, local and network ones told apart by their icon; filling
// it selects the system's default printer.
class TEmiPrinterComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TEmiPrinterComboBox(QWidget *parent = nullptr);

    // From the printing system.
    void fill();
    void fill(const QStringList &printers, const QStringList &networkPrinters, const QString &defaultPrinter);

    QString printerName() const { return currentText(); }
    bool isNetworkPrinter(int index) const;
};

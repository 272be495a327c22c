/*
 * Lists printer names in the combo, telling network printers from local ones by icon and by a bool
 * kept as item data, and selects the default printer. The parameterless fill reads the printing
 * system and passes its lists to the three-argument fill, which does the work.
 */
#include "reports/ui/temiprintercombobox.h"

#include <QApplication>
#include <QPrinterInfo>
#include <QStyle>

TEmiPrinterComboBox::TEmiPrinterComboBox(QWidget *parent) : QComboBox(parent)
{
    fill();
}

void TEmiPrinterComboBox::fill()
{
    QStringList printers, network;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
        printers.append(info.printerName());
        if (info.isRemote())
            network.append(info.printerName());
    }
    fill(printers, network, QPrinterInfo::defaultPrinterName());
}

void TEmiPrinterComboBox::fill(const QStringList &printers, const QStringList &networkPrinters,
                               const QString &defaultPrinter)
{
    clear();
    const QIcon local = style()->standardIcon(QStyle::SP_ComputerIcon);
    const QIcon network = style()->standardIcon(QStyle::SP_DriveNetIcon);
    for (const QString &name : printers)
        addItem(networkPrinters.contains(name) ? network : local, name, networkPrinters.contains(name));
    const int current = findText(defaultPrinter);
    // A default name not in the list falls back to the first printer; an empty list leaves no
    // selection (-1).
    setCurrentIndex(current >= 0 ? current : (count() > 0 ? 0 : -1));
}

bool TEmiPrinterComboBox::isNetworkPrinter(int index) const
{
    // An index out of range gives an invalid QVariant, which converts to false.
    return itemData(index).toBool();
}

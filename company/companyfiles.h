#pragma once

#include "base/companydata.h"

#include <QDate>
#include <QString>

namespace db {
class Transaction;
struct ConnectionParams;
} // namespace db

// The characters a company file name may hold: Tab, # $ % & ( ) * + -, digits, ASCII letters
// and the Latin-1 letters 192 to 255.
bool IsCompanyFileNameChar(QChar c);
// The file name proposed for a company name: its allowed characters, lower-cased
// ("Casa Pérez S.A." gives "casapérezsa").
QString CompanyFileName(const QString &companyName);

// What the new-company dialog collects.
struct NewCompany
{
    CompanyData data; // nombre ... email, Actividades and logo; the rest is the template's
    QString folder;
    QString fileName; // without ".nb3"
    bool createYear = false;
    QString yearDescrip;
    QDate fech1, fech2;

    // folder/fileName.nb3, letter case kept.
    QString path() const;
    // Name, file name and folder given, and when a first year is asked for, both dates in order.
    bool ready() const;
};

// Copies the template to the new company's path and stores its data and first year. An
// existing file is never replaced: the company is refused and the file left as it was. On a
// failure nothing of the new company remains and `error` says why.
bool CreateNewCompany(const QString &templatePath, const NewCompany &company, const db::ConnectionParams &credentials,
                      QString *error);

// The company to open at start: when the remembered one is a local file that is gone (or there
// is none yet), a fresh copy of the demo template in the data folder, replacing an older demo.
// Gives the file to open, or empty (with `error`) when the demo could not be made.
QString CompanyToOpen(const QString &rememberedFile, const QString &dataDir, const QString &programDir, QString *error);

// The company named on the command line, as the program stores it: a server path as given, a
// local file made absolute against `currentDir`. Empty (with `error`) when the local file is not there.
QString CompanyArgument(const QString &argument, const QString &currentDir, QString *error);

// Stores what the company-data window edits (the logo and the settings columns stay).
void SaveCompanyData(db::Transaction &tr, const CompanyData &data);

#pragma once

#include <QObject>
#include <functional>

struct AppState;
struct ConfigSection;
class FiscalYearPanel;
class Prompter;
class QWidget;

// The company the main window has open: choosing it on start, opening another (its schema
// prepared first, with progress shown), and the fiscal-year panel over it. A company that cannot
// be opened leaves the program, and nubo.ini, on the one really open.
class CompanySession : public QObject
{
    Q_OBJECT

public:
    CompanySession(AppState &state, Prompter &prompter, FiscalYearPanel &years, QWidget *window);

    // Replaces the dialog that offers the standard chart: gives 4 or 5 levels, 0 when declined.
    void setChartOffer(std::function<int()> offer) { m_chartOffer = std::move(offer); }

    // The company to open on start: the remembered one, or the demo when it is gone.
    void chooseStartCompany();
    // Reopens the company the settings name and reloads the years and the company's data.
    void refresh();
    // Opens the company the connection dialog chose; `before` is the configuration it changed.
    void openChosen(const ConfigSection &before);

    QString askDriveLetter();
    void writeSettings();

Q_SIGNALS:
    void companyLoaded();
    // The current year changed, or whether there is one: the year commands follow.
    void yearChanged();
    void browsersStale();
    void captionStale();

private:
    // False, after saying why, when the company the settings name cannot be opened.
    bool prepareSchema();
    void selectYear();

    AppState &m_state;
    Prompter &m_prompter;
    FiscalYearPanel &m_years;
    QWidget *m_window;
    std::function<int()> m_chartOffer;
};

/*
 * A plain value type: every option starts at its initialiser, and the defaulted comparison checks
 * each field in turn, arrays element by element, so two configs are equal only when every
 * remembered option matches. The fields share no logic and need no call order; whatever reads or
 * writes nubo.ini fills and reads them directly.
 */
#pragma once

#include "base/helpers.h"

#include <QDate>
#include <QString>

#include <array>

// Section "SysConfig" of nubo.ini: options the report and browse dialogs remember between
// runs. Each field is named after its key; the initialisers are the defaults.
struct tSysConfig
{
    QString Base;
    int genctas = 1;
    bool DSumasIguales = false;
    bool DApertura = true;
    bool DRefun = true;
    bool DCierre = true;
    bool DTodosNros = false;
    int DDesdeNro = 1;
    int DHastaNro = 1;
    QString PIparrafo1 = QStringLiteral("0");
    QString PIparrafo2 = QStringLiteral("0");
    QString CodGP;
    QString CodResul;
    bool Todascuentas = false;
    bool Todasfechas = false;
    bool BGen = true;
    bool BProv = true;
    bool BCli = true;
    // Five level flags, all on by default; element 0 stands for Bnivel1.
    std::array<bool, 5> Bnivel{true, true, true, true, true}; // Bnivel1 .. Bnivel5
    int BModo = 0;
    int BIncluir = 0;
    int cbMesIdx = 1;
    int cbSecIdx = 1;
    bool CalcBalance0 = true;
    bool CalcBalance1 = false;
    bool CalcBalance2 = false;
    bool Reenumeraras = true;
    int DesdeNumero = 1;
    QString FontCuentas = QStringLiteral("Tahoma");
    int FontSizeCuentas = 7;
    int FontColorCuentas = 0x800000; // Windows colour $00BBGGRR: dark blue
    QString FontAsientos = QStringLiteral("Tahoma");
    int FontSizeAsientos = 7;
    int FontColorAsientos = 0x800000;
    bool Mporfecha = false;
    bool Mhojasseparadas = false;
    bool Msaldocero = false;
    bool Marrastrasaldos = false;
    bool MTotMes = false;
    int MIncluir = 0;
    bool Rsumas = true;
    int SIncluir = 0;
    // Worked out from today's date each time a config is built, so two defaults built in different
    // months differ here and compare unequal.
    int CMes = MonthIndexOfDate(QDate::currentDate());
    // Twelve flags; only the first two and the last are on by default.
    std::array<bool, 12> Cimp{true, true, false, false, false, false, false, false, false, false, false, true};
    // Set from today's date in the same way as CMes, so it has the same month-dependence.
    int VMes = MonthIndexOfDate(QDate::currentDate());
    std::array<bool, 12> Vimp{true, true, false, false, false, false, false, false, false, false, false, true};
    QString C_TitFact;
    QString C_TitRecibo = QStringLiteral("RECIBO");
    QString C_TitND = QStringLiteral("NOTA DE DEBITO");
    QString C_TitNC = QStringLiteral("NOTA DE CREDITO");
    QString C_Concepto;
    int C_NRec = 0;
    int C_NFact = 0;
    // Three page sets, told apart by the suffixes none, 2 and 3; each set keeps its own width,
    // height, margins and printer index.
    int C_Ancho = 210, C_Ancho2 = 210, C_Ancho3 = 210;
    int C_Alto = 297, C_Alto2 = 297, C_Alto3 = 297;
    int C_Orientacion = 0, C_Orientacion3 = 0;
    int C_MargenSup = 15, C_MargenSup2 = 15, C_MargenSup3 = 15;
    int C_MargenIzq = 15, C_MargenIzq2 = 15, C_MargenIzq3 = 15;
    int C_MargenInf = 20, C_MargenInf2 = 15, C_MargenInf3 = 20;
    int C_MargenDer = 10, C_MargenDer2 = 15, C_MargenDer3 = 10;
    int C_PrinterIndex = 0, C_PrinterIndex2 = 0, C_PrinterIndex3 = 0;
    int C_IdDefFactura = 0;
    bool C_FactDefByUser = false;
    bool C_IncLogo = false;
    QString C_TitAlum = QStringLiteral("INFORME DE ALUMNOS POR CURSO");
    int C_IddefInfCur = 0;
    bool C_InfCurDefByUser = false;
    // Where the main window was left; a width of 0 opens it maximized.
    int MainLeft = 0, MainTop = 0, MainWidth = 0, MainHeight = 0;
    // On by default, so the window opens maximized until a position has been saved.
    bool MainMaximized = true;

    // Defaulted, so any field added later joins the comparison without more code.
    bool operator==(const tSysConfig &) const = default;
};

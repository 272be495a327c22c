/*
 * Keeps the fixed table of voucher types, each with a three-digit code, a long name and a short
 * name. all() builds the table once in a function-local static and returns it by reference.
 * items() walks that table in order and collects item() of every entry whose inEditor flag is set.
 * The flag is false only on 033.
 */
#include "vouchertype.h"

using namespace Qt::StringLiterals;

const QList<VoucherType> &VoucherType::all()
{
    // Codes are zero-padded to three digits, the form typeText writes. The order groups types by
    // kind and letter, not by number. Short names repeat (FACEX for 019 and 022, IMPOR, AJUIN,
    // AJUDI, 1415B, 1415C, 1415M, ASIGN, AJUAN), so only the code identifies a type.
    static const QList<VoucherType> types = {
        {u"001"_s, u"FACTURA A"_s, u"FAC-A"_s},
        {u"006"_s, u"FACTURA B"_s, u"FAC-B"_s},
        {u"011"_s, u"FACTURA C"_s, u"FAC-C"_s},
        {u"051"_s, u"FACTURA M"_s, u"FAC-M"_s},
        {u"004"_s, u"RECIBO A"_s, u"REC-A"_s},
        {u"009"_s, u"RECIBO B"_s, u"REC-B"_s},
        {u"015"_s, u"RECIBO C"_s, u"REC-C"_s},
        {u"054"_s, u"RECIBO M"_s, u"REC-M"_s},
        {u"002"_s, u"NOTA DE DEBITO A"_s, u"DEB-A"_s},
        {u"007"_s, u"NOTA DE DEBITO B"_s, u"DEB-B"_s},
        {u"012"_s, u"NOTA DE DEBITO C"_s, u"DEB-C"_s},
        {u"052"_s, u"NOTA DE DEBITO M"_s, u"DEB-M"_s},
        {u"003"_s, u"NOTA DE CREDITO A"_s, u"CRE-A"_s},
        {u"008"_s, u"NOTA DE CREDITO B"_s, u"CRE-B"_s},
        {u"013"_s, u"NOTA DE CREDITO C"_s, u"CRE-C"_s},
        {u"053"_s, u"NOTA DE CREDITO M"_s, u"CRE-M"_s},
        {u"081"_s, u"TIQUE FACTURA A C/FISCAL"_s, u"TIQ-A"_s},
        {u"082"_s, u"TIQUE FACTURA B"_s, u"TIQ-B"_s},
        {u"083"_s, u"TIQUE"_s, u"TIQUE"_s},
        {u"005"_s, u"NOTA DE VENTA AL CONTADO A"_s, u"NVC-A"_s},
        {u"010"_s, u"NOTA DE VENTA AL CONTADO B"_s, u"NVC-B"_s},
        {u"014"_s, u"DOCUMENTO ADUANERO"_s, u"ADUAN"_s},
        {u"016"_s, u"NOTA DE VENTA AL CONTADO C"_s, u"NVC-C"_s},
        {u"019"_s, u"FACTURA DE EXPORTACION"_s, u"FACEX"_s},
        {u"020"_s, u"NOTA DEBITO OPERAC. C/EXTERIOR"_s, u"DEBEX"_s},
        {u"021"_s, u"NOTAS CREDITO OPERAC. C/EXTERIOR"_s, u"CREEX"_s},
        {u"022"_s, u"FACTURA - PERMISO EXPORT SIMPLIF"_s, u"FACEX"_s},
        {u"030"_s, u"COMPROBANTE COMPRA BIENES USADOS"_s, u"COBIU"_s},
        {u"031"_s, u"MANDATO CONSIGNACION"_s, u"CONSI"_s},
        {u"032"_s, u"COMPROB P/RECICLAR MATERIALES"_s, u"RECMA"_s},
        {u"033"_s, u"LIQUIDACION PRIMARIA DE GRANOS"_s, u"LIQGR"_s, false},
        {u"034"_s, u"COMPROB A APART A INC F RG 1415"_s, u"1415A"_s},
        {u"035"_s, u"COMPROB B APART A INC F RG 1415 ANEXO I"_s, u"1415B"_s},
        {u"036"_s, u"COMPROB C APART A INC F RG 1415 ANEXO I"_s, u"1415C"_s},
        {u"037"_s, u"NOTA DEBITO O DOC EQUIV CUMPLE RG 1415"_s, u"D1415"_s},
        {u"038"_s, u"NOTA CREDITO O DOC EQUIV CUMPLE RG 1415"_s, u"C1415"_s},
        {u"039"_s, u"OTROS COMPROB QUE CUMPLEN CON RG 1415"_s, u"O1415"_s},
        {u"040"_s, u"OTROS COMPROB B QUE CUMPLEN RG  1415"_s, u"1415B"_s},
        {u"041"_s, u"OTROS COMPROB C QUE CUMPLEN RG  1415"_s, u"1415C"_s},
        {u"050"_s, u"RECIBO FACTURA A REGIM FACT CREDITO"_s, u"RFA-A"_s},
        {u"055"_s, u"NOTAS DE VENTA AL CONTADO M"_s, u"NVC-M"_s},
        {u"056"_s, u"COMPROB M APART A INC F RG 1415 ANEXO I"_s, u"1415M"_s},
        {u"057"_s, u"OTROS COMPROB M APART A INC F RG 1415 ANEXO I"_s, u"1415M"_s},
        {u"058"_s, u"CUENTAS DE VENTA Y LIQUIDO PRODUCTO M"_s, u"CVL-M"_s},
        {u"059"_s, u"LIQUIDACIONES M"_s, u"LIQ-M"_s},
        {u"060"_s, u"CUENTAS DE VENTA Y LIQUIDO PRODUCTO A"_s, u"CVL-A"_s},
        {u"061"_s, u"CUENTAS DE VENTA Y LIQUIDO PRODUCTO B"_s, u"CVL-B"_s},
        {u"063"_s, u"LIQUIDACIONES A"_s, u"LIQ-A"_s},
        {u"064"_s, u"LIQUIDACIONES B"_s, u"LIQ-B"_s},
        {u"065"_s, u"NOT CRED COMPROB COD.34,39,58,59,60,63,96,97"_s, u"NCRED"_s},
        {u"066"_s, u"DESPACHO DE IMPORTACION"_s, u"IMPOR"_s},
        {u"067"_s, u"IMPORTACION DE SERVICIOS"_s, u"IMPOR"_s},
        {u"068"_s, u"LIQUIDACION C"_s, u"LIQ-C"_s},
        {u"070"_s, u"RECIBOS FACTURA DE CREDITO"_s, u"RECFA"_s},
        {u"071"_s, u"CREDITO FISCAL POR CONTRIBUCIONES PATRONALES"_s, u"CFPCP"_s},
        {u"073"_s, u"FORMULARIO 1116 RT"_s, u"F1116"_s},
        {u"074"_s, u"CARTA DE PORTE P/TRANSP.AUTOMOTOR P/GRANOS"_s, u"CPAUT"_s},
        {u"075"_s, u"CARTA DE PORTE P/TRANSP.FERROVIARIO P/GRANOS"_s, u"CPFER"_s},
        {u"080"_s, u"COMPROBANTE DIARIO DE CIERRE (ZETA)"_s, u"CZETA"_s},
        {u"084"_s, u"COMPROB FACT SERVIC.PUBLIC. INTERESES FINANC"_s, u"INTFI"_s},
        {u"085"_s, u"NOTA CREDITO SERVIC.PUBLIC./CONTROL.FISCALES"_s, u"NCSPU"_s},
        {u"086"_s, u"NOTA DE DEBITO SERVICIOS PUBLICOS"_s, u"NDSPU"_s},
        {u"087"_s, u"OTR COMPROB-SERVICIOS DEL EXTERIOR"_s, u"OTREX"_s},
        {u"088"_s, u"OTR COMPROB-DOCUM EXCEPT/REMITO ELECTRONICO"_s, u"OTRRE"_s},
        {u"089"_s, u"OTR COMPROB-DOCUM EXCEPT-NOT.DEB/RESUM DATOS"_s, u"OTRDE"_s},
        {u"090"_s, u"OTR COMPROB-DOCUM EXCEPT-NOTAS DE CREDITO"_s, u"OTRCR"_s},
        {u"091"_s, u"REMITOS R"_s, u"REM-R"_s},
        {u"092"_s, u"AJUST CONTABL INCREMENTAN EL DEBITO FISCAL"_s, u"AJUIN"_s},
        {u"093"_s, u"AJUST CONTABL DISMINUYEN EL DEBITO FISCAL"_s, u"AJUDI"_s},
        {u"094"_s, u"AJUST CONTABL INCREMENTAN EL CREDITO FISCAL"_s, u"AJUIN"_s},
        {u"095"_s, u"AJUST CONTABL DISMINUYEN EL CREDITO FISCAL"_s, u"AJUDI"_s},
        {u"096"_s, u"FORMULARIO 1116 B"_s, u"1116B"_s},
        {u"097"_s, u"FORMULARIO 1116 C"_s, u"1116C"_s},
        {u"099"_s, u"OTROS COMP QUE NO CUMPLEN CON LA RG 3419 Y SUS MODIF"_s, u"N3419"_s},
        {u"101"_s, u"AJUSTE ANUAL PROVENIENTE DE LA DJ DEL IVA POSITIVO"_s, u"AJUAN"_s},
        {u"102"_s, u"AJUSTE ANUAL PROVENIENTE DE LA DJ DEL IVA NEGATIVO"_s, u"AJUAN"_s},
        {u"103"_s, u"NOTA DE ASIGNACION"_s, u"ASIGN"_s},
        {u"104"_s, u"NOTA DE CREDITO DE ASIGNACION"_s, u"ASIGN"_s},
        {u"201"_s, u"RETENCION DE IVA"_s, u"RETIV"_s},
        {u"202"_s, u"RETENCION DE INGRESOS BRUTOS"_s, u"RETIB"_s},
    };
    return types;
}

// Keeps table order but skips entries outside the editor. From 033 on, at position 30 of all(), a
// type's index here is one less than in all(), so a row of this list maps back to a type by its
// code, not its index.
QStringList VoucherType::items()
{
    QStringList list;
    for (const VoucherType &t : all())
        if (t.inEditor)
            list.append(t.item());
    return list;
}

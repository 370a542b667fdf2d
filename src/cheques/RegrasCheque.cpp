/*
 * Holds the fixed drawee-bank list and two small rules, one of which is built on that list.
 * listaBancos builds the list once and returns the same reference on every call. nomeBanco
 * searches the list by the three-digit prefix of each item. The capture window fills its bank list
 * widget from listaBancos and shows the nomeBanco result beside the bank code. bomPara works on
 * dates alone and uses neither.
 */
#include "cheques/RegrasCheque.h"

namespace cheques {

const QStringList& listaBancos() {
    // A function-local static initialised by an immediately invoked lambda: C++ runs the
    // initialisation once, on the first call, and later calls return the same list without
    // rebuilding it.
    static const QStringList lista = [] {
        // This order is the order shown in the capture window's bank list. Lookups scan all items,
        // so the order matters for lookups only where a code repeats, and then the later item
        // wins.
        static const char* const itens[] = {
        "001-Banco do Brasil S.A.",
        "003-Banco da Amazônia S.A.",
        "004-Banco do Nordeste do Brasil S.A.",
        "008-Banco Santander Meridional S.A.",
        "021-BANESTES S.A.",
        "024-Banco de Pernambuco S.A. - BANDEPE",
        "025-Banco Alfa S.A.",
        "027-Banco Est.de Santa Catarina S.A.",
        "028-Banco Baneb S.A.",
        "029-Banco Banerj S.A.",
        "031-Banco Beg S.A.",
        "033-Banespa",
        "036-Banco Bem S.A.",
        "037-Banco do Estado do Pará S.A.",
        "038-Banco Banestado S.A.",
        "040-Banco Cargill S.A.",
        "041-Banco Est.Rio Gr.do Sul S.A.",
        "042-Banco J. Safra S.A.",
        "045-Banco Opportunity S.A.",
        "047-Banco do Estado de Sergipe S.A.",
        "048-Banco Bemge S.A.",
        "062-Banco1.Net S.A",
        "065-Lemon Bank Banco Múltiplo S.A.",
        "070-BRB - Banco de Brasília S.A.",
        "073-BB Banco Popular do Brasil S.A.",
        "104-Caixa Econômica Federal",
        "107-Banco BBM S.A.",
        "116-Banco BNL do Brasil S.A.",
        "148-Bank of América - Brasil S.A.",
        "151-Banco Nossa Caixa S.A.",
        "175-Banco Finasa S.A.",
        "184-Banco Itaú BBA S.A.",
        "204-Banco Inter American Express S.A.",
        "205-Banco Rural Mais S.A.",
        "208-Banco Pactual S.A.",
        "210-Dresdner Bank Lateinamerika Aktiengesellschaft",
        "214-Banco Dibens S.A.",
        "215-Banco Comercial e de Investimento Sudameris S.A.",
        "219-Banco Zogbi S.A.",
        "222-Banco Credit Lyonnais Brasil S.A.",
        "224-Banco Fibra S.A.",
        "225-Banco Brascan S.A.",
        "229-Banco Cruzeiro do Sul S.A.",
        "230-Unicard Banco Múltiplo S.A.",
        "233-Banco GE Capital S.A.",
        "237-Banco Bradesco S.A.",
        "240-Banco de Crédito Real de Minas Gerais S.A.",
        "243-Banco Máxima S.A.",
        "246-Banco ABC Brasil S.A.",
        "247-Banco UBS S.A.",
        "248-Banco Boavista Interatlântico S.A.",
        "249-Banco Investcred Unibanco S.A.",
        "250-Banco Schahin S.A.",
        "252-Banco Fininvest S.A.",
        "254-Paraná Banco S.A.",
        "263-Banco Cacique S.A.",
        "265-Banco Fator S.A.",
        "318-Banco BMG S.A.",
        "320-Banco Industrial e Comercial S.A.",
        "341-Banco Itaú S.A.",
        "347-Banco Sudameris Brasil S.A.",
        "351-Banco Santander S.A.",
        "353-Banco Santander Brasil S.A.",
        "356-Banco ABN AMRO Real S.A.",
        "366-Banco Société Générale Brasil S.A.",
        "370-Banco Westlb do Brasil S.A.",
        "376-Banco J. P. Morgan S.A.",
        "389-Banco Mercantil do Brasil S.A.",
        "392-Banco Mercantil de São Paulo S.A.",
        "394-Banco BMC S.A.",
        "399-HSBC Bank Brasil S.A",
        "409-UNIBANCO",
        "422-Banco Safra S.A.",
        "453-Banco Rural S.A.",
        "456-Banco de Tokyo-Mitsubishi Brasil S.A.",
        "464-Banco Sumitomo Mitsui Brasileiro S.A.",
        "472-Lloyds TSB Bank PLC.",
        "477-Citibank N.A.",
        "479-BankBoston Banco Múltiplo S.A.",
        "487-Deutsche Bank S.A. - Banco Alemão",
        "488-JPMorgan Chase Bank",
        "492-ING Bank N.V.",
        "493-Banco Union - Brasil S.A.",
        "496-Banco Uno - E Brasil S.A.",
        "505-Banco Credit Suisse First Boston S.A.",
        "600-Banco Luso Brasileiro S.A.",
        "604-Banco Industrial do Brasil S.A.",
        "610-Banco VR S.A.",
        "611-Banco Paulista S.A.",
        "612-Banco Guanabara S.A.",
        "623-Banco Panamericano S.A.",
        "626-Banco Ficsa S.A.",
        "630-Banco Intercap S.A.",
        "633-Banco Rendimento S.A.",
        "634-Banco Triângulo S.A.",
        "637-Banco Sofisa S.A.",
        "641-Banco Alvorada S.A.",
        "641-Banco Bilbao Vizcaya Argentaria Brasil S.A.",
        "643-Banco Pine S.A.",
        "652-Banco Itaú Holding Financeira S.A.",
        "653-Banco Indusval S.A.",
        "655-Banco Votorantim S.A.",
        "702-Banco Santos S.A.",
        "707-Banco Daycoval S.A.",
        "719-Banco Banif Primus S.A.",
        "734-Banco Gerdau S.A.",
        "740-Banco Barclays S.A.",
        "744-BankBoston N.A.",
        "745-Banco Citibank S.A.",
        "747-Banco Rabobank International Brasil S.A.",
        "748-Banco Cooperativo Sicredi S.A. - BANSICREDI",
        "749-Banco Simples S.A.",
        "751-Dresdner Bank Brasil S.A.",
        "752-Banco BNP Paribas Brasil S.A.",
        "755-Banco Merrill Lynch de Investimentos S.A.",
        "756-Banco Cooperativo do Brasil S.A. - BANCOOB",
        "757-Banco KEB do Brasil S.A."
        };
        QStringList l;
        // The literals carry accented letters in UTF-8, so each is decoded with fromUtf8; names
        // such as "Banco da Amazônia S.A." need it to come out right.
        for (const char* i : itens) l << QString::fromUtf8(i);
        return l;
    }();
    return lista;
}

QString nomeBanco(int codigo) {
    // Pads the code to three digits so it can match the item prefix: 1 becomes "001" and 41
    // becomes "041". Width 3 is only a minimum, so 1000 gives "1000" and matches no item.
    const QString chave = QStringLiteral("%1").arg(codigo, 3, 10, QLatin1Char('0'));
    QString nome;
    // Scans every item without stopping. For code 641 the second item overwrites the first, so the
    // result is "Banco Bilbao Vizcaya", the 20 characters after "641-".
    for (const QString& item : listaBancos())
        if (item.left(3) == chave) nome = item.mid(4, 20);
    return nome;
}

QDate bomPara(const QDate& data) {
    QDate d = data;
    // dayOfWeek uses ISO numbering, 6 for Saturday and 7 for Sunday. A Saturday gains two days and
    // lands on Monday, so the Sunday test fails and the loop ends after one pass; a Sunday gains
    // one day. An invalid date fails isValid and is returned untouched.
    while (d.isValid() && d.dayOfWeek() >= 6) {
        if (d.dayOfWeek() == 6) d = d.addDays(2);
        if (d.dayOfWeek() == 7) d = d.addDays(1);
    }
    return d;
}

} // namespace cheques

#pragma once
#include <QString>

namespace cheques {

// What the cheque windows read from the main window and hand over through it: which
// cheque the capture window opens (Chq_Novo, Chq_Seq), the company's legal name and
// the application folder (default folder of the exports).
struct ValoresPrincipal {
    bool& Chq_Novo;
    int& Chq_Seq;
    QString Dono;
    QString DirAplic;
};

} // namespace cheques

// Shared routines: check digits of CPF and CNPJ, and the run of blanks.
#include "app/UZELaux.h"
#include "masterdata/DigitosVerificadores.h"
#include "platform/widgets/Messages.h"
#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* valor;
    bool valido;
    const char* mensagem;   // error box text, or nullptr for none
};

const char* const kCpf = "C.P.F. Inválido !";
const char* const kCnpj = "C.N.P.J. Inválido !";
const char* const kIlegivel = "Valor informado não é válido !";

// each case through the pure rule (its reason) and through the shared routine (its box)
void confere(bool (*teste)(const QString&), QString (*motivo)(const QString&), const std::vector<Caso>& casos) {
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(motivo(QString::fromUtf8(c.valor)), c.mensagem ? QString::fromUtf8(c.mensagem) : QString());
        widgets::MessageRecorder rec;
        EXPECT_EQ(teste(QString::fromUtf8(c.valor)), c.valido);
        if (!c.mensagem) {
            EXPECT_TRUE(rec.entries.empty());
            continue;
        }
        ASSERT_EQ(rec.entries.size(), 1u);
        EXPECT_EQ(rec.entries[0].kind, QStringLiteral("error"));
        EXPECT_EQ(rec.entries[0].title, QStringLiteral("Atenção!"));
        EXPECT_EQ(rec.entries[0].text, QString::fromUtf8(c.mensagem));
    }
}

} // namespace

TEST(ZelAux, ValidaCPF) {
    confere(ValidaCPF, documentos::motivoCPF, {
        {"123.456.789-09", true, nullptr},
        {"12345678909", true, nullptr},
        {"529.982.247-25", true, nullptr},
        {"123.456.789-08", false, kCpf},
        {"111.111.111-11", true, nullptr},      // repeated digits are not refused
        {"000.000.000-00", true, nullptr},
        {"123456789091", false, kCpf},          // 12 digits, the first 11 right
        {"1234567890", false, kCpf},            // 10 digits
        {"12345678", false, kIlegivel},         // too short to compute
        {"12a.b45", false, kIlegivel},
        {"", true, nullptr},                    // empty and bare mask: not checked
        {"   .   .   -  ", true, nullptr},
    });
}

TEST(ZelAux, ValidaCNPJ) {
    confere(ValidaCNPJ, documentos::motivoCNPJ, {
        {"12.345.678/0001-95", true, nullptr},
        {"12345678000195", true, nullptr},
        {"12.345.678/0001-96", false, kCnpj},
        {"11.111.111/1111-80", true, nullptr},
        {"00.000.000/0000-00", true, nullptr},
        {"1", false, kCnpj},                    // completed to 100000000000 + 64
        {"10000000000064", true, nullptr},      // ... which is the number it expects
        {"12.345.678/0001-951", false, kCnpj},
        {"", true, nullptr},
        {"  .   .   /    -  ", true, nullptr},
    });
}

TEST(ZelAux, ValidaCNPJAlfanumerico) {
    // letters in the first 12 positions count as their code minus 48 (A = 17); the
    // check digits stay digits
    confere(ValidaCNPJ, documentos::motivoCNPJ, {
        {"12.ABC.345/01DE-35", true, nullptr},
        {"12ABC34501DE35", true, nullptr},
        {"12.abc.345/01de-35", true, nullptr},   // typed in lower case
        {"12.ABC.345/01DE-36", false, kCnpj},
        {"12.ABC.345/01DF-35", false, kCnpj},   // another letter changes the digits
        {"12.ABC.345/01DE-3A", false, kCnpj},   // a letter where a check digit goes
        {"12.ABÇ.345/01DE-35", false, kCnpj},   // only A to Z are letters of a CNPJ
        {"A", false, kCnpj},
        {"A0000000000032", true, nullptr},       // "A" completed with zeros, as "1" is
    });
}

TEST(ZelAux, Espacos) {
    EXPECT_EQ(Espacos(0), QString());
    EXPECT_EQ(Espacos(50), QString(50, ' '));
    EXPECT_EQ(Espacos(255).size(), 255);
}

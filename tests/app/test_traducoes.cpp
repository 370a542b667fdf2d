// Qt's own dialogs in the program's language.
#include "app/Traducoes.h"
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(Traducoes, QtsStandardButtonsAndFileDialogSpeakPortuguese) {
    const QString arquivo = app::instalaTraducoesQt();
    // The returned name must end in qt_pt_BR.qm; asserting that it is not empty first stops the
    // test with the install hint instead of a list of untranslated texts.
    ASSERT_FALSE(arquivo.isEmpty()) << "qt6-translations-l10n is not installed";
    EXPECT_TRUE(arquivo.endsWith(QStringLiteral("qt_pt_BR.qm"))) << arquivo.toStdString();
    QDialogButtonBox caixa(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(caixa.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(caixa.button(QDialogButtonBox::Save)->text(), QStringLiteral("Salvar"));
    // The file dialog's strings are checked through translate with the "QFileDialog" context, so
    // no dialog has to be built.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("&Nome do arquivo:"));
}

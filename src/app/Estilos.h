#pragma once
#include <QString>
#include <QStringList>

// The program's visual styles: "Windows" (the look of the desktop the program runs
// on) and four of its own, made of a palette and a style sheet over Qt's Fusion.
// Every style shows hints in yellow after a pause of 100 ms.
namespace app {

QStringList nomesDosEstilos();
// The style in use: "Windows" until another has been applied.
QString estiloAtivo();
// Applies a style to the whole program; false (and nothing changes) for a name
// that is not one of nomesDosEstilos().
bool aplicaEstilo(const QString& nome);

} // namespace app

#pragma once
#include <QString>

class QObject;
namespace data {
class Connection;
class Dataset;
}

namespace masterdata {
// A lookup list of a window (accounts, document types, sides): read-only, opened at once.
data::Dataset* lista(data::Connection& conexao, QObject* dono, const char* nome, const QString& sql);
}

#pragma once
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {

// The search bar of the lists: a label, the search text GDes and the button BBusca.
// search() is emitted on every change of the text and on the button; the window then
// builds its statement with likeClause() and binds likeAnywhere(text) to :PESQ.
class SearchBar : public QWidget {
    Q_OBJECT
public:
    explicit SearchBar(QWidget* parent = nullptr, const QString& label = QStringLiteral("Pesquisa"),
                       const QString& button = QStringLiteral("Busca"));
    QLabel* label;
    QLineEdit* GDes;
    QPushButton* BBusca;
    QHBoxLayout* row;  // windows add their own buttons after BBusca
    QString text() const;

    // "<expr> like :PESQ" in the form that takes any text: quotes, % and _ typed are
    // searched as typed, and a text of thousands of characters is no error. Letter case
    // and accents do not count ("ência" and "transferencia" find "TRANSFERÊNCIA"): the
    // expression is compared as UTF8 text under the collation UNICODE_CI_AI, whatever
    // its own type or character set.
    static QString likeClause(const QString& expr, const QString& param = QStringLiteral("PESQ"));
    // the parameter for likeClause: the text anywhere, a-z upper-cased, % _ \ escaped
    static QString likeAnywhere(const QString& text);

signals:
    void search();
};

} // namespace widgets

/*
 * Builds the search row (label, field GDes, bold button BBusca) and emits search() on each text
 * change and on each click. likeClause casts both sides to UTF8 varchar(8191) under a case- and
 * accent-insensitive collation, with backslash as the escape character.
 */
#include "platform/widgets/SearchBar.h"
#include "platform/widgets/Controles.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace widgets {

SearchBar::SearchBar(QWidget* parent, const QString& labelText, const QString& button) : QWidget(parent) {
    row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    label = new QLabel(labelText, this);
    GDes = campo(this, QStringLiteral("GDes"));
    GDes->setMinimumWidth(240);
    label->setBuddy(GDes);
    BBusca = botao(this, QStringLiteral("BBusca"), button);
    QFont bold = BBusca->font();
    bold.setBold(true);
    BBusca->setFont(bold);
    row->addWidget(label);
    row->addWidget(GDes, 1);
    row->addWidget(BBusca);
    connect(GDes, &QLineEdit::textChanged, this, &SearchBar::search);
    connect(BBusca, &QPushButton::clicked, this, &SearchBar::search);
}

QString SearchBar::text() const { return GDes->text(); }

QString SearchBar::likeClause(const QString& expr, const QString& param) {
    return QStringLiteral("cast(%1 as varchar(8191) character set utf8) collate unicode_ci_ai "
                          "like cast(:%2 as varchar(8191) character set utf8) escape '\\'")
        .arg(expr, param);
}

QString SearchBar::likeAnywhere(const QString& text) {
    QString t;
    t.reserve(text.size() + 2);
    for (QChar c : text) {
        // Escapes the wildcards and the escape character itself, so they match literally.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) t += QLatin1Char('\\');
        // Only ASCII a–z is upper-cased. Example: "10%_a" becomes "%10\%\_A%".
        t += (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 32) : c;
    }
    return QLatin1Char('%') + t + QLatin1Char('%');
}

} // namespace widgets

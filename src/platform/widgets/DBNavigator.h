#pragma once
#include <QPointer>
#include <QWidget>
#include <array>

class QToolButton;

namespace data {
class Dataset;
}

namespace widgets {

// The record navigator: first, prior, next, last, new, delete, edit, save, cancel and
// refresh, each enabled by the state of its dataset. Delete asks first.
class DBNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh, ButtonCount };
    using Buttons = unsigned;  // a set of (1u << Button)
    static constexpr Buttons All = (1u << ButtonCount) - 1;
    static constexpr Buttons Moves = (1u << First) | (1u << Prior) | (1u << Next) | (1u << Last);

    explicit DBNavigator(QWidget* parent = nullptr, Buttons visible = All);
    void setDataset(data::Dataset* ds);
    data::Dataset* dataset() const { return ds_; }
    QToolButton* button(Button b) const { return buttons_[size_t(b)]; }
    // the action of a button, as a click runs it (tests and keyboard shortcuts)
    void click(Button b);

    static QString hint(Button b);

private:
    void scheduleUpdate();
    void updateButtons();
    QPointer<data::Dataset> ds_;
    std::array<QToolButton*, ButtonCount> buttons_{};
    bool pending_ = false;
};

} // namespace widgets

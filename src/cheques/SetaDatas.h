#pragma once
#include <QObject>
#include <initializer_list>

namespace widgets {
class DateEdit;
}

namespace cheques {

// Up inside a date edit moves to the control before it. The shared focus keys take the
// date edit itself for the control before its own text field and so leave the focus
// where it was; this filter, installed after them, answers Up first.
class SetaDatas : public QObject {
public:
    SetaDatas(QObject* dono, std::initializer_list<widgets::DateEdit*> datas);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace cheques

#include "vat/ui/voucherlinks.h"

#include "base/appstate.h"
#include "entries/ui/entrybrowserlinks.h"
#include "vat/ui/tcompro1form.h"
#include "vat/ui/tcompro2form.h"
#include "vat/voucher.h"

namespace {

using Call = EntryBrowserLinks::VoucherCall;

// Runs a voucher window with the call's party picker; the stored voucher when it was accepted.
std::optional<Voucher> run(VoucherWindow &window, const Call &c, const QDate &start = {})
{
    if (c.picker)
        window.setPicker(c.picker);
    if (start.isValid())
        window.startAt(start);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.voucher();
}

} // namespace

void ConnectVoucherWindows()
{
    EntryBrowserLinks &links = EntryBrowserWindows();
    // One new window after another, until the accountant cancels one; each starts at the date of
    // the last voucher of its side (a special one, the first time, in the browser's month).
    links.addVouchers = [](const Call &c, int month, const std::function<void(int)> &saved) {
        for (;;) {
            const QDate last = c.state.LastVoucherDate[c.sales ? 1 : 0];
            std::optional<Voucher> stored;
            if (c.special) {
                TCompro1Form window(c.state, c.prompter, c.sales, c.yearId, 0, c.parent);
                stored = run(window, c,
                             last.isValid() ? last
                                            : NewVoucherDate(c.state.CurrentFiscalYear, month, QDate::currentDate()));
            } else {
                TCompro2Form window(c.state, c.prompter, c.sales, c.yearId, 0, month, c.parent);
                stored = run(window, c, last);
            }
            if (!stored)
                return;
            c.state.LastVoucherDate[stored->sales ? 1 : 0] = stored->date;
            saved(stored->id);
        }
    };
    links.changeVoucher = [](const Call &c, int id) {
        if (c.special) {
            TCompro1Form window(c.state, c.prompter, c.sales, c.yearId, id, c.parent);
            return run(window, c).has_value();
        }
        TCompro2Form window(c.state, c.prompter, c.sales, c.yearId, id, 0, c.parent);
        return run(window, c).has_value();
    };
    links.duplicateVoucher = [](const Call &c, int id) {
        std::optional<Voucher> stored;
        if (c.special) {
            TCompro1Form window(c.state, c.prompter, c.sales, c.yearId, TCompro1Form::DuplicateOf{id}, c.parent);
            stored = run(window, c);
        } else {
            TCompro2Form window(c.state, c.prompter, c.sales, c.yearId, TCompro2Form::DuplicateOf{id}, c.parent);
            stored = run(window, c);
        }
        return stored ? stored->id : 0;
    };
}

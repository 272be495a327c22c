/*
 * Keeps registered code users in a function-local static list, appended in call order; reading it
 * while empty throws std::logic_error.
 */
#include "accounts/codeusers.h"

#include <stdexcept>

namespace {

std::vector<AccountCodeUser> &users()
{
    static std::vector<AccountCodeUser> list;
    return list;
}

} // namespace

void AddAccountCodeUser(AccountCodeUser user)
{
    users().push_back(std::move(user));
}

const std::vector<AccountCodeUser> &AccountCodeUsers()
{
    if (users().empty())
        throw std::logic_error("the subsystems that keep account codes are not connected");
    return users();
}

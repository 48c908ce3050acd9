/*
 * Lowers the calling thread's effective capabilities for the life of a PermissionsBind through raw
 * capget and capset calls, saving the old sets. The destructor restores them only when the
 * lowering succeeded.
 */
#include "tests/support/file_permissions.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Version 3 carries two data words, hence the two-element array; a pid of 0 names the calling
// thread.
bool capabilities(bool set, __user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

} // namespace

PermissionsBind::PermissionsBind() {
    __user_cap_data_struct data[2] = {};
    if (!capabilities(false, data))
        return;
    saved_[0] = data[0].effective;
    saved_[1] = data[1].effective;
    data[0].effective = 0;
    data[1].effective = 0;
    lowered_ = capabilities(true, data);
}

PermissionsBind::~PermissionsBind() {
    __user_cap_data_struct data[2] = {};
    if (!lowered_ || !capabilities(false, data))
        return;
    data[0].effective = saved_[0];
    data[1].effective = saved_[1];
    capabilities(true, data);
}

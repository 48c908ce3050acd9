#pragma once

// File permissions bind the calling thread while the object lives, root's
// included: its effective capabilities are lowered (so that a write-protected
// file cannot be written, as for any user) and raised again afterwards.
class PermissionsBind {
public:
    PermissionsBind();
    ~PermissionsBind();
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

private:
    unsigned saved_[2] = {0, 0};
    bool lowered_ = false;
};

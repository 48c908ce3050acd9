#include "ui/expired_sign_in.h"

#include <QTimer>

#include "game/activity.h"
#include "game/session_expiry.h"
#include "image/runtime_services.h"
#include "text/encoding.h"

const char* expiredSignInTitle() {
    return "Voxa停车位辅助器";
}

const char* expiredSignInText() {
    return "登录已过期，请重新登录";
}

void watchForExpiredSignIn(std::function<void()> signInAgain) {
    setSessionExpiryHandler([signInAgain = std::move(signInAgain)] {
        Activity expired;
        expired.time = activityTimeNow();
        expired.command = utf8ToLocal("登录");
        expired.outcome = utf8ToLocal("已过期");
        recordActivity(expired);
        runtime().notify(utf8ToLocal(expiredSignInTitle()), utf8ToLocal(expiredSignInText()));
        // The reply that told arrived inside an operation, which finishes
        // first: a login window or a wait for a code opens from the loop.
        if (signInAgain)
            QTimer::singleShot(0, signInAgain);
    });
}

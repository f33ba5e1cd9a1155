.pragma library
// The keys that activate a control, and telling a fresh press from a held key. One keyboard,
// so one record of it, shared by every document that imports this.
//
// A held key must not accept, install, toggle or quit over and over; accepting and Install
// move the focus on, so the repeats of a held Space or Return land on the next control. The
// toolkit flags repeats, but on X11 only when the two halves of a repeat (a release and a
// press) arrive together, which a busy machine breaks. So, besides the flag: a release that
// comes long after its press ends a hold, and a press right after it is the second half of a
// repeat. A quick second tap is never taken for one.

var keyDownSince = {}
var heldKeyReleasedAt = {}

function isActivationKey(key) {
    return key === Qt.Key_Return || key === Qt.Key_Enter || key === Qt.Key_Space
}

function isFreshPress(event) {
    var now = Date.now()
    var held = heldKeyReleasedAt[event.key]
    if (event.isAutoRepeat || (held !== undefined && now - held < 250))
        return false
    keyDownSince[event.key] = now
    delete heldKeyReleasedAt[event.key]
    return true
}

// The keys of a control that acts on an activation key: the press acts once however long the
// key is held, the release ends the hold. Each answers whether the key was one of them, for the
// caller to take the event.
function pressActivates(event, activate) {
    if (!isActivationKey(event.key))
        return false
    if (isFreshPress(event))
        activate()
    return true
}

function releaseActivation(event) {
    if (!isActivationKey(event.key))
        return false
    noteRelease(event)
    return true
}

function noteRelease(event) {
    var now = Date.now()
    var since = keyDownSince[event.key]
    if (since !== undefined && now - since > 400) {
        heldKeyReleasedAt[event.key] = now
    } else {
        delete keyDownSince[event.key]
        delete heldKeyReleasedAt[event.key]
    }
}

import QtQuick 2.7

// Keeps at most one of its checkable members checked, as the toolkit's old exclusive group
// did: a member that becomes checked becomes current and unchecks the one before it, and
// unchecking the current member leaves none current. Its own so that every platform runs the
// same documents with the modules that are available everywhere.
QtObject {
    id: exclusiveGroup

    property QtObject current: null

    // Each member with the handler that follows its checked state, so that it can be let go.
    property var bindings: []

    function bindCheckable(member) {
        if (!member || indexOf(member) >= 0)
            return
        var handler = function() {
            if (member.checked)
                current = member
            else if (current === member)
                current = null
        }
        member.checkedChanged.connect(handler)
        bindings.push({ "member": member, "handler": handler })
        if (member.checked)
            current = member
    }

    function unbindCheckable(member) {
        var index = indexOf(member)
        if (index < 0)
            return
        member.checkedChanged.disconnect(bindings[index].handler)
        bindings.splice(index, 1)
        if (current === member)
            current = null
    }

    function indexOf(member) {
        for (var i = 0; i < bindings.length; ++i) {
            if (bindings[i].member === member)
                return i
        }
        return -1
    }

    // A group that goes before its members lets them go: their handlers would otherwise run on
    // in a group that no longer exists at every later change of their checked state.
    Component.onDestruction: {
        for (var i = 0; i < bindings.length; ++i)
            bindings[i].member.checkedChanged.disconnect(bindings[i].handler)
        bindings = []
    }

    onCurrentChanged: {
        for (var i = 0; i < bindings.length; ++i) {
            var member = bindings[i].member
            if (member !== current && member.checked)
                member.checked = false
        }
        if (current && !current.checked)
            current.checked = true
    }
}

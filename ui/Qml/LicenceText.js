.pragma library
.import "BuildSettings.js" as BuildSettings

// The wording of the two licence blocks on the licence section. The product owner replaces
// these two texts (and only these) with the licence that ships with the package. Each block is
// rich text: paragraphs separated by line breaks, one hyperlink. The links open
// BuildSettings.licenceUrl whatever their href says; it is written here only so that the text
// is honest about where it leads.

var softwareLicence =
    "<b>SOFTWARE LICENCE AGREEMENT</b><br><br>"
    + "Please read this agreement carefully before you install or use the software in this "
    + "package (the \"Software\"). By ticking \"I agree to the terms and conditions\" and "
    + "installing the Software you accept the terms below. If you do not accept them, close "
    + "this installer now; nothing will be installed.<br><br>"
    + "1. Licence. You may install and use the Software on the computers that you own or "
    + "operate, for use with the storage hardware that it supports. You may make one copy of "
    + "the Software for backup purposes.<br><br>"
    + "2. Restrictions. You may not sell, rent or sublicense the Software, and you may not "
    + "remove any notice of ownership from it. Reverse engineering is permitted only to the "
    + "extent that the applicable law allows it despite this restriction.<br><br>"
    + "3. Ownership. The Software is licensed, not sold. All rights not expressly granted in "
    + "this agreement are reserved by the licensor.<br><br>"
    + "4. No warranty. The Software is provided \"as is\", without warranty of any kind, "
    + "express or implied, including the warranties of merchantability, fitness for a "
    + "particular purpose and non-infringement. Keep a backup of your data before you change "
    + "the configuration of your storage devices.<br><br>"
    + "5. Limitation of liability. To the extent permitted by law, the licensor is not liable "
    + "for any indirect, incidental or consequential damages, including loss of data, arising "
    + "from the use of the Software.<br><br>"
    + "6. Termination. This licence ends automatically if you fail to comply with its terms; "
    + "you must then remove the Software from your computers.<br><br>"
    + "The full text of this agreement and answers to common questions are available at "
    + "<a href=\"" + BuildSettings.licenceUrl + "\">" + BuildSettings.licenceUrl + "</a>."

var driverLicence =
    "<b>END-USER LICENCE AGREEMENT FOR THE RAID DRIVER</b><br><br>"
    + "This agreement covers the RAID driver and the RAID management utility that this "
    + "package installs (together, the \"Driver\").<br><br>"
    + "1. Use. You may use the Driver only together with the RAID controller of the system on "
    + "which it is installed. Each installation of the Driver is licensed for one system.<br><br>"
    + "2. Updates. Updates of the Driver, if offered, are covered by this agreement unless "
    + "they come with terms of their own.<br><br>"
    + "3. Data. The Driver manages how your disks are combined into arrays. Creating, deleting "
    + "or rebuilding an array can destroy the data on the disks involved. You are responsible "
    + "for keeping copies of your data.<br><br>"
    + "4. Export. You agree to comply with the export laws that apply to the Driver.<br><br>"
    + "5. General. This agreement is the entire agreement between you and the licensor about "
    + "the Driver. If a provision is held unenforceable, the remaining provisions stay in "
    + "effect.<br><br>"
    + "For support and for the current version of this agreement, visit "
    + "<a href=\"" + BuildSettings.licenceUrl + "\">" + BuildSettings.licenceUrl + "</a>."

// What a screen reader reads for a rich-text block: the words without markup.
function plainText(richText) {
    return richText.replace(/<style>[^<]*<\/style>/g, "")
                   .replace(/<br\s*\/?>/g, "\n")
                   .replace(/<[^>]*>/g, "")
                   .replace(/&quot;/g, "\"")
                   .replace(/&amp;/g, "&")
}

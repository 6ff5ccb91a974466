# -*- coding: utf-8 -*-
"""Names screen readers give the controls drawn as pictures only, and the presses they announce
(section "Accessibility").

Never drawn, so never measured. The keys are the control panel's list in
panel/window/accessible_names.cpp; the link modes follow a link button's name after a comma.
"""

ENGLISH = {
    "NameClose": "Close to the tray",
    "NameMinimize": "Minimize",
    "NameLed": "Device light",
    "NameAlphaLink": "Alpha link",
    "NameBetaLink": "Beta link",
    "NameLinkIndependent": "independent",
    "NameLinkTogether": "together",
    "NameLinkMirrored": "mirrored",
    "Name3DLeftAlpha": "Left channel alpha",
    "Name3DLeftBeta": "Left channel beta",
    "Name3DRightAlpha": "Right channel alpha",
    "Name3DRightBeta": "Right channel beta",
    "NameMicGain": "Microphone gain",
    # What a reader announces a press will do.
    "ActionPress": "Press",
    "ActionCheck": "Check",
    "ActionUncheck": "Uncheck",
    "ActionSwitch": "Switch",
}

DEUTSCH = {
    "NameClose": "In den Infobereich schließen",
    "NameMinimize": "Minimieren",
    "NameLed": "Geräteleuchte",
    "NameAlphaLink": "Alpha-Kopplung",
    "NameBetaLink": "Beta-Kopplung",
    "NameLinkIndependent": "unabhängig",
    "NameLinkTogether": "gemeinsam",
    "NameLinkMirrored": "gespiegelt",
    "Name3DLeftAlpha": "Linker Kanal Alpha",
    "Name3DLeftBeta": "Linker Kanal Beta",
    "Name3DRightAlpha": "Rechter Kanal Alpha",
    "Name3DRightBeta": "Rechter Kanal Beta",
    "NameMicGain": "Mikrofonverstärkung",
    "ActionPress": "Drücken",
    "ActionCheck": "Aktivieren",
    "ActionUncheck": "Deaktivieren",
    "ActionSwitch": "Wechseln",
}

FRANCAIS = {
    "NameClose": "Fermer dans la zone de notification",
    "NameMinimize": "Réduire",
    "NameLed": "Voyant de l'appareil",
    "NameAlphaLink": "Liaison alpha",
    "NameBetaLink": "Liaison bêta",
    "NameLinkIndependent": "indépendante",
    "NameLinkTogether": "commune",
    "NameLinkMirrored": "inversée",
    "Name3DLeftAlpha": "Canal gauche alpha",
    "Name3DLeftBeta": "Canal gauche bêta",
    "Name3DRightAlpha": "Canal droit alpha",
    "Name3DRightBeta": "Canal droit bêta",
    "NameMicGain": "Gain du microphone",
    "ActionPress": "Appuyer",
    "ActionCheck": "Cocher",
    "ActionUncheck": "Décocher",
    "ActionSwitch": "Basculer",
}

# Folder name -> names, as texts.LANGUAGES.
NAMES = {"English": ENGLISH, "Deutsch": DEUTSCH, "Francais": FRANCAIS}

# -*- coding: utf-8 -*-
"""Names screen readers give the controls drawn as pictures only, and the presses they announce
(section "Accessibility").

Never drawn, so never measured. The keys and the English texts are the control panel's
definition (language_texts.py); the link modes follow a link button's name after a comma.
"""

from language_texts import English

ENGLISH = English("Accessibility")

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

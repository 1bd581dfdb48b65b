#pragma once

// Makes the interfaces and XML types of the outside SOAP services (the SMS
// gateway, the car maker's service, the vehicle-financing status and sale
// ports) known to the SOAP runtime, in that order. Called once at start-up,
// before the main window exists; a later call changes nothing. Nothing here
// opens a connection: a caller of these services brings its own transport.
void RegistraServicosSoap();
